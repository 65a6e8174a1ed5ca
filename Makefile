# Thin wrapper over CMake. `make play` and `make test` do all the set-up on a fresh machine.
JOBS ?= $(shell nproc)
BUILD ?= build
FUZZ_SECONDS ?= 20

.PHONY: deps configure build test play asan-test fuzz-smoke clean

deps:
	bash scripts/deps.sh

configure: deps
	cmake --preset default >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure

play: build
	bash scripts/play.sh $(BUILD) $(ARGS)

asan-test: deps
	cmake --preset asan >/dev/null
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest -j $(JOBS) --output-on-failure -L 'unit|fuzz-smoke|net'

# Every libFuzzer target (clang, sanitizers) for FUZZ_SECONDS seconds each.
fuzz-smoke: deps
	cmake --preset fuzz >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzz_all
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash Tests/Fuzz/run-fuzz-smoke.sh build-fuzz

clean:
	rm -rf build build-asan build-fuzz
