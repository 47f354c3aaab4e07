# Entry points: `make demo` and `make test`. Both install the Debian packages
# they need when something is missing, then configure and build with CMake.

JOBS ?= $(shell nproc 2>/dev/null || echo 4)
BUILD ?= build
ASAN_BUILD ?= build-asan

PACKAGES := g++ cmake make pkg-config libyaml-dev libgtest-dev pypy3 pypy3-dev \
            python3-pytest python3-exceptiongroup python3-tomli

.PHONY: all deps build build-asan test test-cpp test-asan test-python demo bench clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" -eq 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -q && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -q $$missing; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZAVLEK_SANITIZE=ON -DZAVLEK_PYTHON=OFF -DZAVLEK_BENCH=OFF

build-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-cpp: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

test-python: build
	@if [ -d $(BUILD)/python/zavlek ]; then \
	  cd zavlek-python/tests && PYTHONPATH=$(abspath $(BUILD))/python pypy3 -m pytest -q -p no:cacheprovider . ; \
	else echo "python module not built"; exit 1; fi

test: test-cpp test-asan test-python

# The demo's own output comes first: what installing and building print goes
# to a log, shown only when they fail.
DEMO_FILES := examples/license-classifications.yml examples/repository-configuration.yml examples/rir-result.yml

demo:
	@mkdir -p $(BUILD)
	@echo "Building the package (output in $(BUILD)/build.log) ..."
	@$(MAKE) --no-print-directory build >$(BUILD)/build.log 2>&1 || { \
	  tail -n 40 $(BUILD)/build.log; echo "The build failed: its whole output is in $(BUILD)/build.log."; exit 1; }
	@echo "Running PYTHONPATH=$(BUILD)/python pypy3 examples/demo.py $(DEMO_FILES)"
	@echo
	@PYTHONPATH=$(abspath $(BUILD))/python pypy3 examples/demo.py $(DEMO_FILES)

bench: build
	$(BUILD)/bench/zavlek_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
