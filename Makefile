# The commands of the project. Each one first installs what scripts/packages.txt lists and the machine lacks.
.PHONY: all release test check bench fuzz demo soak docs format packages clean

FILTER ?= .
FUZZ_SECONDS ?= 600
FUZZ_PROCESSES ?= 1
FUZZERS ?=
REPEAT ?= 3
SOAK_FRAMES ?= 100000

all: release

packages:
	@scripts/ensure-packages

release: packages
	@cmake --preset release >/dev/null
	@cmake --build --preset release

test: release
	@ctest --preset release

check: packages
	@scripts/check

bench: release
	@build/release/bench/qzv_bench --benchmark_filter='$(FILTER)' --benchmark_repetitions=$(REPEAT) \
	  --benchmark_report_aggregates_only=true

fuzz: packages
	@scripts/fuzz $(FUZZ_SECONDS) $(FUZZ_PROCESSES) $(FUZZERS)

demo: release
	@build/release/bin/showcase

# The showcase's scenes again and again, the modules loaded and unloaded around each round: memory stays flat.
soak: release
	@build/release/bin/soak $(SOAK_FRAMES)

# The reference pages, written again from what the modules register.
docs: release
	@build/release/bin/module_reference docs/reference

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
