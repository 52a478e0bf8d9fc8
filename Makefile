# Zelvo: `make test` sets up, builds and runs every test on a fresh machine.
BUILD ?= build
JOBS ?= $(shell nproc)

SANITIZED ?= build-sanitized
FUZZED ?= build-fuzz
FUZZ_SECONDS ?= 180

BENCHED ?= build-bench
BENCH_RUNS ?= 7

.PHONY: setup ui configure build run test test-native test-sanitized test-fuzz fuzz fuzz-build test-ui bench format clean

setup:
	@bash setup/install.sh

# The page is built first: the native build embeds ui/dist.
ui: setup
	@if [ -f ui/package.json ]; then cd ui && npm run --silent build; fi

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: ui configure
	@cmake --build $(BUILD) -j $(JOBS)

# Builds and opens the program's window.
run: build
	@./$(BUILD)/zelvo

test-native: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The core and the command layer again under ASan and UBSan; any report fails.
test-sanitized: setup
	@cmake -S . -B $(SANITIZED) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DZELVO_SANITIZE=ON -DZELVO_SHELL=OFF >/dev/null
	@cmake --build $(SANITIZED) -j $(JOBS)
	@cd $(SANITIZED) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# libFuzzer targets (clang): `make fuzz` runs each for FUZZ_SECONDS, `make test` briefly.
fuzz-build: setup
	@cmake -S . -B $(FUZZED) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
		-DZELVO_FUZZ=ON -DZELVO_SHELL=OFF -DZELVO_TESTS=OFF >/dev/null
	@cmake --build $(FUZZED) -j $(JOBS)

fuzz: fuzz-build
	@bash fuzz/run.sh $(FUZZED)/fuzz $(FUZZ_SECONDS)

test-fuzz: fuzz-build
	@bash fuzz/run.sh $(FUZZED)/fuzz 20

# The page's unit tests, then its end-to-end tests against the built page.
test-ui: build
	@if [ -f ui/package.json ]; then cd ui && npm test --silent && npm run --silent e2e; fi

# Measures ours against the programs users would pick instead and prints
# the figures; a benchmark, never part of `make test`.
bench: ui
	@bash setup/install.sh setup/bench-packages.txt
	@cmake -S . -B $(BENCHED) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DZELVO_BENCH=ON -DZELVO_TESTS=OFF >/dev/null
	@cmake --build $(BENCHED) -j $(JOBS)
	@/usr/bin/python3 bench/make_inputs.py $(BENCHED)/bench/inputs
	@/usr/bin/python3 bench/run.py $(BENCHED) $(BENCHED)/bench/inputs $(BENCH_RUNS)

test: test-native test-sanitized test-fuzz test-ui

# Formats the C++ files as .clang-format says (clang-format-16); `make test`
# fails on any that this would change.
format: setup
	@bash cmake/format.sh

clean:
	rm -rf $(BUILD) $(SANITIZED) $(FUZZED) $(BENCHED)
