# Thin wrapper over CMake. `make play` and `make test` do all the set-up on a fresh machine.
JOBS ?= $(shell nproc)
BUILD ?= build

.PHONY: deps configure build test play asan-test clean

deps:
	bash scripts/deps.sh

configure: deps
	cmake --preset default >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure

play: build
	bash scripts/play.sh $(BUILD)

asan-test: deps
	cmake --preset asan >/dev/null
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest -j $(JOBS) --output-on-failure -L unit

clean:
	rm -rf build build-asan
