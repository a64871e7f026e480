# The two entry points of the project: `make demo` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all deps configure build demo test screenshots bench sanitize fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

demo: build
	@BUILD_DIR=$(BUILD_DIR) bash scripts/demo.sh

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The tests keep their screenshots in $(BUILD_DIR)/screenshots; this runs the
# ones that take the documentation's pictures with docs/ as their folder.
screenshots: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen WF_SCREENSHOT_DIR=$(CURDIR)/docs \
	  ctest --output-on-failure -j $(JOBS) -L screenshots
	@scratch="$$(mktemp -d)" && QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/apps/wfstudio/wfstudio \
	  --catalogue-dir config --settings "$$scratch/settings.ini" --recovery "$$scratch/recovery" \
	  examples/sample-route.json --screenshot docs/wfstudio.png 2>/dev/null; rm -rf "$$scratch"

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@bash scripts/run-benchmarks.sh build-bench

sanitize: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWF_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Each fuzz target runs FUZZ_SECONDS (default 60) on its seed corpus,
# FUZZ_JOBS of them at once (default 1).
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DWF_FUZZ=ON -DWF_BUILD_TESTS=OFF -DWF_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) bash scripts/run-fuzzers.sh build-fuzz

clean:
	rm -rf $(BUILD_DIR) build-bench build-asan build-fuzz
