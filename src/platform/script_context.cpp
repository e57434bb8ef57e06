#include "platform/script_context.h"

#include <jsc/jsc.h>

namespace platform {

struct ScriptContext::Impl {
  JSCContext* context = jsc_context_new();
  ~Impl() { g_object_unref(context); }
};

ScriptContext::ScriptContext() : impl_(std::make_unique<Impl>()) {}

ScriptContext::~ScriptContext() = default;

ScriptContext::Outcome ScriptContext::Run(const std::string& script) {
  Outcome out;
  jsc_context_clear_exception(impl_->context);
  JSCValue* value = jsc_context_evaluate(impl_->context, script.data(), static_cast<gssize>(script.size()));
  if (JSCException* error = jsc_context_get_exception(impl_->context)) {
    const char* message = jsc_exception_get_message(error);
    out.text = message ? message : "";
    jsc_context_clear_exception(impl_->context);
  } else if (value) {
    char* text = jsc_value_to_string(value);
    out.ok = true;
    out.text = text ? text : "";
    g_free(text);
  }
  if (value) g_object_unref(value);
  return out;
}

}  // namespace platform
