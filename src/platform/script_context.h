#pragma once
// A JavaScript engine of its own (WebKit's JavaScriptCore), without a web view
// or a display: for running the pure parts of the program's page scripts.

#include <memory>
#include <string>

namespace platform {

class ScriptContext {
 public:
  struct Outcome {
    bool ok = false;
    std::string text;  // the value as text when ok, else the exception's message
  };

  ScriptContext();
  ~ScriptContext();
  ScriptContext(const ScriptContext&) = delete;
  ScriptContext& operator=(const ScriptContext&) = delete;

  // Runs the script in the context's one global scope; later runs see what
  // earlier ones declared.
  Outcome Run(const std::string& script);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
