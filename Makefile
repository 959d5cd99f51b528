# Shortcuts for the scripts the README names.
.PHONY: test run bench clean

test:
	bash scripts/test

run:
	bash scripts/run

# Builds the release configuration and runs the benchmarks.
bench:
	bash scripts/install-deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF
	cmake --build build/release -j $$(nproc)
	# Every benchmark runs; the command fails when any of them failed.
	status=0; for b in build/release/bench/bench_* build/release/bench/*/bench_*; do \
		if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || { echo "benchmark failed: $$b" >&2; status=1; }; fi; \
	done; exit $$status

clean:
	rm -rf build
