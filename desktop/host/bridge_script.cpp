#include "host/bridge_script.hpp"

namespace zelvo::host {

// The host resolves every reply with {"ok": V} or {"err": V}: WebKit would
// turn a rejected reply into an Error that carries only a message.
std::string_view bridge_script() {
    return R"js((() => {
  if (location.protocol !== 'zelvo:' || window.__ZELVO_HOST__) return;
  const channel = window.webkit.messageHandlers.zelvo;
  const has = (o, k) => o !== null && typeof o === 'object' && Object.prototype.hasOwnProperty.call(o, k);
  const kept = new Map();
  let nextId = 1;
  let nextHandler = 1;
  const host = Object.freeze({
    invoke(command, args) {
      let text;
      try {
        text = JSON.stringify({ id: nextId++, cmd: String(command), args: args ?? {} });
      } catch (e) {
        return Promise.reject(String(e));
      }
      return channel.postMessage(text).then(
        (reply) => {
          if (typeof reply === 'string') reply = JSON.parse(reply);
          if (has(reply, 'ok')) return reply.ok;
          throw has(reply, 'err') ? reply.err : null;
        },
        (e) => { throw String((e && e.message) || e); });
    },
    callback(fn) {
      const handler = nextHandler++;
      kept.set(handler, fn);
      return handler;
    },
    uncallback(handler) {
      kept.delete(handler);
    },
    deliver(handler, event) {
      const fn = kept.get(handler);
      if (fn) fn(event);
    },
  });
  Object.defineProperty(window, '__ZELVO_HOST__', { value: host, writable: false, configurable: false });
})();
)js";
}

}  // namespace zelvo::host
