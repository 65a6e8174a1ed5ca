# Thin wrapper over CMake. `make play` and `make test` do all the set-up on a fresh machine:
# `make play` installs and builds what playing needs (the game and its content), `make test`
# installs and builds everything else too (tests, benchmarks, tools of the test runs).
JOBS ?= $(shell nproc)
BUILD ?= build
FUZZ_SECONDS ?= 20

.PHONY: deps deps-play configure configure-play build test play asan-test tsan-net fuzz-smoke golden clean

deps:
	bash scripts/deps.sh all

deps-play:
	bash scripts/deps.sh play

configure: deps
	cmake --preset default >/dev/null

configure-play: deps-play
	cmake --preset default >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# --no-tests=error: a build that left the tests out fails here instead of passing with none.
test: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --no-tests=error

play: configure-play
	cmake --build $(BUILD) -j $(JOBS) --target game
	bash scripts/play.sh $(BUILD) $(ARGS)

# Scene tests run here too: the lifetime tables (nodes removing themselves from every kind of
# callback, scenes replaced from a touch) are only proven free of use-after-free under the
# sanitizers. Left out: the host program's runs with a real GL window, where the GL driver's own
# allocations trip the leak checker.
ASAN_SKIP ?= ^(HostProgram\.|SdlGLViewTest\.|PlayRunTest\.(ScreenshotOfTheTitleIsNotBlank|DamagedCatalogueInAWindowShowsTheMessageOverTheGame)|HostSession\.AClickOnPauseShowsTheBoardInTheScreenshotOfItsOwnFrame|ConsoleHostTest\.(WithoutConsoleF12MakesNoConsoleAndEscapeIsTheBackKey|F12TogglesTheBandAndEscapeClosesItWithoutReachingTheGame))
asan-test: deps
	cmake --preset asan >/dev/null
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest -j $(JOBS) --output-on-failure --no-tests=error -L 'unit|fuzz-smoke|net|scene' -E '$(ASAN_SKIP)'

# The download manager is the only code on worker threads: its tests again under ThreadSanitizer.
tsan-net: deps
	cmake --preset tsan >/dev/null
	cmake --build build-tsan -j $(JOBS) --target test_net test_net_unit
	build-tsan/Tests/Net/test_net_unit
	cd build-tsan && ctest -j $(JOBS) --output-on-failure --no-tests=error -L net

# Every libFuzzer target (clang, sanitizers) for FUZZ_SECONDS seconds each.
fuzz-smoke: deps
	cmake --preset fuzz >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzz_all
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash Tests/Fuzz/run-fuzz-smoke.sh build-fuzz

# Rewrites the golden battles (Tests/Golden) from the default build's kvsim; a '# note:' line in
# each changed file says why. Installs nothing: the build must be set up already.
golden:
	cmake --preset default >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target kvsim
	python3 scripts/update-golden.py $(BUILD)/Tools/kvsim/kvsim

clean:
	rm -rf build build-asan build-tsan build-fuzz
