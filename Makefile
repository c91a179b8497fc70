# Front door for newcomers and CI: every target installs what it needs first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD?= build-bench
FUZZ_BUILD ?= build-fuzz
# How long `make fuzz` runs each target.
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
GENERATOR  := -G Ninja

.PHONY: all deps build run test test-asan bench fuzz format clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The main program on the working program folder: VRK_PROGDIR when set, else
# "program" under the system root (VRK_WINDIR, else $XDG_DATA_HOME/vrk5, else
# ~/.local/share/vrk5). vrkinstall makes it from the build's image at the
# first run and brings it the image's new program files at every run; the
# user's files there are never overwritten. Without a display it says how to
# run on a virtual one instead.
run: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
		folder=$$("$(abspath $(BUILD))/tools/vrkinstall/vrkinstall" "$(abspath $(BUILD))/program") && \
		VRK_PROGDIR="$$folder" "$$folder/Vrk5"; \
	else \
		echo "run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)."; \
		echo "run: to start Vrk5 on a virtual display:  xvfb-run -a make run"; \
	fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DVRK_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) --timeout 600

# A benchmark that meets an error says so ("ERROR OCCURRED") and still exits
# 0, so each one's output is kept in $(BENCH_BUILD)/logs and searched as well
# as its exit status. Every benchmark runs; the run fails at the end, naming
# each that failed.
bench: deps
	cmake -S . -B $(BENCH_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVRK_BUILD_TESTS=OFF -DVRK_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@mkdir -p $(BENCH_BUILD)/logs; failed=; \
	for b in $(BENCH_BUILD)/bench/bench_*; do \
		[ -f "$$b" ] && [ -x "$$b" ] || continue; \
		log=$(BENCH_BUILD)/logs/$${b##*/}.log; \
		echo "== $$b"; \
		{ QT_QPA_PLATFORM=offscreen "$$b"; echo $$? > "$$log.status"; } 2>&1 | tee "$$log"; \
		status=$$(cat "$$log.status"); \
		if [ "$$status" != 0 ]; then \
			failed="$$failed\n  $$b: exit status $$status (see $$log)"; \
		elif grep -q "ERROR OCCURRED" "$$log"; then \
			failed="$$failed\n  $$b: errors reported (see $$log)"; \
		fi; \
	done; \
	if [ -n "$$failed" ]; then printf "%b\n" "bench: failed:$$failed" >&2; exit 1; fi

# The fuzz targets built with clang, libFuzzer and the sanitizers, each run
# for FUZZ_SECONDS (see scripts/run-fuzz). Their seeds run in every test run.
fuzz: deps
	@scripts/install-deps fuzz
	cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVRK_BUILD_TESTS=OFF -DVRK_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
