# Zelvo: `make test` sets up, builds and runs every test on a fresh machine.
BUILD ?= build
JOBS ?= $(shell nproc)

SANITIZED ?= build-sanitized

.PHONY: setup ui configure build test test-native test-sanitized test-ui clean

setup:
	@bash setup/install.sh

# The page is built first: the native build embeds ui/dist.
ui: setup
	@if [ -f ui/package.json ]; then cd ui && npm run --silent build; fi

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: ui configure
	@cmake --build $(BUILD) -j $(JOBS)

test-native: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The core and the command layer again under ASan and UBSan; any report fails.
test-sanitized: setup
	@cmake -S . -B $(SANITIZED) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DZELVO_SANITIZE=ON -DZELVO_SHELL=OFF >/dev/null
	@cmake --build $(SANITIZED) -j $(JOBS)
	@cd $(SANITIZED) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# The page's unit tests, then its end-to-end tests against the built page.
test-ui: build
	@if [ -f ui/package.json ]; then cd ui && npm test --silent && npm run --silent e2e; fi

test: test-native test-sanitized test-ui

clean:
	rm -rf $(BUILD) $(SANITIZED)
