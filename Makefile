# Zelvo: `make test` sets up, builds and runs every test on a fresh machine.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup ui configure build run test test-native test-ui clean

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

# The page's unit tests, then its end-to-end tests against the built page.
test-ui: build
	@if [ -f ui/package.json ]; then cd ui && npm test --silent && npm run --silent e2e; fi

test: test-native test-ui

clean:
	rm -rf $(BUILD)
