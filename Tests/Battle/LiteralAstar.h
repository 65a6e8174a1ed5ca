#pragma once
// A word-for-word reading of the game's route search, kept as the reference the fast CAstar is
// checked against (tests) and measured against (benchmark): a full reset before every search, a
// linear scan of the open list for an improved node, one array of nodes per row. It shares no
// code with CAstar on purpose.

#include <optional>
#include <vector>

struct LiteralResult {
  bool found = false;        // false when the search was refused
  int stopX = 0, stopY = 0;  // the node the search stopped at
  long long expansions = 0;
  std::vector<std::pair<int, int>> route;  // first step after the start .. stop node
};

class LiteralAstar {
 public:
  LiteralAstar(const std::vector<int>& grid, int width, int height);
  LiteralResult FindPath(int sx, int sy, int ex, int ey);

 private:
  struct Node {
    unsigned char walkable;
    int g, h, f;
    unsigned char state;
    int x, y;
    Node* parent;
  };
  void ResetAstar();
  void UpdateNode(int x, int y, int step, Node* parent);
  void PushHeap(Node* n);
  void SiftUp(int pos);
  void PopHeap();

  std::vector<std::vector<Node>> m_rows;
  std::vector<Node*> m_open;
  int m_count = 0;
  int m_width, m_height;
  int m_goalX = 0, m_goalY = 0;
};
