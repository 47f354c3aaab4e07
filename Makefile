# Entry points: `make demo`, `make test` and `make install`. They install the
# Debian packages they need when something is missing, then configure and
# build with CMake.

JOBS ?= $(shell nproc 2>/dev/null || echo 4)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs in `make test`; `make fuzz` runs longer.
FUZZ_SECONDS ?= 60
FUZZ_LONG_SECONDS ?= 1800

PACKAGES := g++ cmake make pkg-config libyaml-dev libgtest-dev pypy3 pypy3-dev \
            python3-pytest python3-exceptiongroup python3-tomli
# `make bench` only: PyYAML with its libyaml-backed loader, under CPython,
# the generic loader that the benchmark measures against.
BENCH_PACKAGES := python3-yaml

.PHONY: all deps build build-python build-asan build-fuzz test test-cpp test-asan test-python \
        test-python-asan test-fuzz fuzz fuzz-short fuzz-long demo install bench clean

all: build

deps:
	@missing=""; for p in $(PACKAGES) $(EXTRA_PACKAGES); do \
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

# The Python module and its package alone (build/python/zavlek), without the
# tests, the fuzz replay and the benchmark programs: what the demo and
# `make install` need.
build-python: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target zavlek_python

# The sanitizer build holds the Python module too (test-python-asan); a
# build directory configured without it is switched over.
$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZAVLEK_SANITIZE=ON -DZAVLEK_PYTHON=ON -DZAVLEK_BENCH=OFF

build-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	@grep -q '^ZAVLEK_PYTHON:BOOL=ON' $(ASAN_BUILD)/CMakeCache.txt || cmake -S . -B $(ASAN_BUILD) -DZAVLEK_PYTHON=ON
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

# The Python tests once more against a module built with AddressSanitizer
# and UndefinedBehaviorSanitizer. pypy3 is not built with them, so their
# runtime is preloaded, with libstdc++ after it: the runtime finds the C++
# exception functions it wraps only in libraries loaded before it starts,
# and pypy3 itself does not load libstdc++. Leak checking stays off: pypy3
# leaks a few blocks of its own at exit, and those cannot be told apart
# from the module's by any suppression, as every call into the module comes
# from pypy3's frames. pytest runs without capturing output (-s), so that a
# sanitizer report written just before the process ends is seen. The bounds
# on resident memory of test_memory.py do not hold there: AddressSanitizer
# keeps freed blocks in quarantine and adds its shadow memory.
test-python-asan: build-asan
	@module=$$(ls $(ASAN_BUILD)/python/zavlek/_zavlek*.so); \
	runtime=$$(ldd $$module | awk '/libasan/ { print $$3 }'); \
	stdcxx=$$(ldd $$module | awk '/libstdc\+\+/ { print $$3 }'); \
	if [ -z "$$runtime" ] || [ -z "$$stdcxx" ]; then echo "no sanitizer runtime linked into $$module"; exit 1; fi; \
	cd zavlek-python/tests && LD_PRELOAD="$$runtime $$stdcxx" ASAN_OPTIONS=detect_leaks=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 PYTHONPATH=$(abspath $(ASAN_BUILD))/python \
	  pypy3 -m pytest -q -s -p no:cacheprovider --ignore=test_memory.py .

# libFuzzer targets need clang with its sanitizer and libFuzzer runtimes
# (Debian: clang and libclang-rt-14-dev). Where they are missing, the fuzz
# runs are skipped; the fuzz checks still run over the test documents and
# the regression inputs in ctest (documents_fuzz_replay).
HAVE_LIBFUZZER = printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' | \
  clang++ -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - >/dev/null 2>&1
NO_LIBFUZZER = echo "fuzzing skipped: clang with libFuzzer and the sanitizer runtimes not found (Debian: clang libclang-rt-14-dev)"

$(FUZZ_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAVLEK_FUZZ=ON \
	  -DZAVLEK_SANITIZE=ON -DZAVLEK_PYTHON=OFF -DZAVLEK_BENCH=OFF -DBUILD_TESTING=OFF

build-fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Runs one fuzz target from the corpus kept in the fuzz build and the given
# seed directories, in the fuzz build directory (libFuzzer writes the logs of
# its jobs there). Arguments: target, seconds, extra options, seed
# directories. The output goes to <target name>.log.
define run_fuzzer
	mkdir -p $(FUZZ_BUILD)/corpus/$(notdir $(1)) $(FUZZ_BUILD)/artifacts && cd $(FUZZ_BUILD) && \
	./$(1) -max_total_time=$(2) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
	  -artifact_prefix=$(abspath $(FUZZ_BUILD))/artifacts/ $(3) \
	  corpus/$(notdir $(1)) $(addprefix $(CURDIR)/,$(4)) > $(notdir $(1)).log 2>&1
endef

FUZZ_DOCUMENTS = zavlek/documents_fuzz
FUZZ_DOCUMENTS_SEEDS = zavlek/tests/documents examples zavlek/fuzz/regressions
FUZZ_DOCUMENTS_DICT = -dict=$(CURDIR)/zavlek/fuzz/yaml.dict
FUZZ_PURL = purl/purl_fuzz

test-fuzz:
	@if $(HAVE_LIBFUZZER); then $(MAKE) --no-print-directory fuzz-short; else $(NO_LIBFUZZER); fi

fuzz:
	@if $(HAVE_LIBFUZZER); then $(MAKE) --no-print-directory fuzz-long; else $(NO_LIBFUZZER); fi

# Both targets side by side; each one's closing figures, or its log's end.
fuzz-short: build-fuzz
	@echo "fuzzing the document readers and the package-URL parser for $(FUZZ_SECONDS) s"
	@( $(call run_fuzzer,$(FUZZ_DOCUMENTS),$(FUZZ_SECONDS),$(FUZZ_DOCUMENTS_DICT),$(FUZZ_DOCUMENTS_SEEDS)) ) & d=$$!; \
	( $(call run_fuzzer,$(FUZZ_PURL),$(FUZZ_SECONDS),,) ) & p=$$!; \
	status=0; \
	for job in "$$d documents_fuzz" "$$p purl_fuzz"; do \
	  set -- $$job; \
	  if wait $$1; then grep -h 'stat::number_of_executed_units' $(FUZZ_BUILD)/$$2.log | sed "s/^stat::/$$2: /"; \
	  else echo "$$2 failed:"; tail -n 60 $(FUZZ_BUILD)/$$2.log; status=1; fi; \
	done; exit $$status

# The document readers in three processes; their logs are $(FUZZ_BUILD)/fuzz-*.log.
fuzz-long: build-fuzz
	$(call run_fuzzer,$(FUZZ_DOCUMENTS),$(FUZZ_LONG_SECONDS),-jobs=3 -workers=3 $(FUZZ_DOCUMENTS_DICT),$(FUZZ_DOCUMENTS_SEEDS))

test: test-cpp test-asan test-python test-python-asan test-fuzz

# The demo's own output comes first: what installing and building print goes
# to a log, shown only when they fail.
DEMO_FILES := examples/license-classifications.yml examples/repository-configuration.yml examples/rir-result.yml

demo:
	@mkdir -p $(BUILD)
	@echo "Building the package (output in $(BUILD)/build.log) ..."
	@$(MAKE) --no-print-directory build-python >$(BUILD)/build.log 2>&1 || { \
	  tail -n 40 $(BUILD)/build.log; echo "The build failed: its whole output is in $(BUILD)/build.log."; exit 1; }
	@echo "Running PYTHONPATH=$(BUILD)/python pypy3 examples/demo.py $(DEMO_FILES)"
	@echo
	@PYTHONPATH=$(abspath $(BUILD))/python pypy3 examples/demo.py $(DEMO_FILES)

# Installs the package where pypy3 imports it: its site directory under the
# prefix pypy3 installs to (Debian: /usr/local/lib/pypy3.9/dist-packages).
# PREFIX replaces that prefix; DESTDIR stages the installation under a root.
install: build-python
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) $(if $(PREFIX),--prefix "$(PREFIX)")

# Every goal of loading, converting and exporting RIR results at 10, 100 and
# 500 MB, and of browsing them at 1, 20 and 100 MB, printed as one table
# (bench/goals.py; about twenty-five minutes, several gigabytes of memory at
# 500 MB). BENCH_ARGS passes options to it, e.g.
# BENCH_ARGS="--sizes 10,100 --browse-sizes 1,20 --runs 3".
bench:
	@$(MAKE) --no-print-directory deps EXTRA_PACKAGES="$(BENCH_PACKAGES)"
	@$(MAKE) --no-print-directory build
	PYTHONPATH=$(abspath $(BUILD))/python pypy3 bench/goals.py $(BENCH_ARGS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
