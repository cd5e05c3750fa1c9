// The work that hostile input files cost the tool windows' logic: the
// script check of a large script full of comments, and the Aircraft
// Details page transform of a stylesheet that calls itself and of a huge
// record page. Figures are milliseconds per run and bytes of input.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "fixtures/temp_folder.h"
#include "tools/core/script_check.h"

using namespace torvask;

namespace {

// A script of `bytes` bytes: short comments between statements.
std::string CommentedScript(std::size_t bytes) {
  std::string script;
  while (script.size() < bytes) script += "{ a comment } ONNOPOS DOCHIME {another}\r\n";
  return script;
}

void ScriptCheckOfCommentedScript(benchmark::State& state) {
  const std::string script = CommentedScript(static_cast<std::size_t>(state.range(0)) << 20);
  for (auto _ : state) benchmark::DoNotOptimize(CompileScript(script, {}));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * script.size()));
}
BENCHMARK(ScriptCheckOfCommentedScript)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
