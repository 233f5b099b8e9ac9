// Fuzz target: the board's request and recording handling. An input is a request: its first line
// "METHOD TARGET" (the target's query decoded as the server decodes it), the rest its body. It
// goes through the API on a fresh store in memory; a run it submits is then verified by the
// game's replay (with a small frame limit, so that a replay stays short) and ranked or refused.
// A body whose first line names the rules "RULES" is given this build's id there, so that seeds
// reach the replay. Whatever the bytes: nothing throws, every answer is JSON with a status the API gives, and a
// submitted run ends ranked or refused.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "app/board/api.h"
#include "app/board/store.h"
#include "app/board/workers.h"

namespace {

int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            out += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        } else
            out += s[i] == '+' ? ' ' : s[i];
    }
    return out;
}

zy::board::Request parse(const std::string& input) {
    zy::board::Request r;
    const size_t eol = input.find('\n');
    const std::string first = input.substr(0, eol);
    r.body = eol == std::string::npos ? std::string() : input.substr(eol + 1);
    const size_t sp = first.find(' ');
    r.method = first.substr(0, sp);
    const std::string target = sp == std::string::npos ? std::string() : first.substr(sp + 1);
    const size_t q = target.find('?');
    r.path = target.substr(0, q);
    if (q != std::string::npos) {
        std::string query = target.substr(q + 1);
        for (size_t at = 0; at <= query.size();) {
            size_t amp = query.find('&', at);
            if (amp == std::string::npos) amp = query.size();
            const std::string kv = query.substr(at, amp - at);
            const size_t eq = kv.find('=');
            r.params.emplace(decode(kv.substr(0, eq)), eq == std::string::npos ? "" : decode(kv.substr(eq + 1)));
            at = amp + 1;
        }
    }
    r.address = "127.0.0.1";
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zy::board;
    static const Verifier verifier = gameVerifier();
    const std::string input(reinterpret_cast<const char*>(data), size);
    Store store("sqlite::memory:", 1);
    ApiDesc ad;
    ad.rules = verifier.rules;
    ad.limits.maxFrames = 600;
    ad.clock = [] { return int64_t{1767441600000}; };  // 2026-01-03 12:00 UTC
    Api api(store, ad);
    Request req = parse(input);
    const std::string placeholder = "# zirhli-yol recording 3 rules RULES";
    if (req.body.rfind(placeholder, 0) == 0)
        req.body.replace(0, placeholder.size(), "# zirhli-yol recording 3 rules " + verifier.rules);
    const Response res = api.handle(req);
    static const int known[] = {200, 202, 204, 400, 404, 405, 413, 429, 503};
    if (std::find(std::begin(known), std::end(known), res.status) == std::end(known)) std::abort();
    if (res.contentType == "application/json" && !nlohmann::json::accept(res.body)) std::abort();
    if (res.headers.count("Access-Control-Allow-Origin") != 1) std::abort();
    if (res.status != 202) return 0;
    WorkerDesc wd;
    wd.workers = 0;
    wd.limits = ad.limits;
    Workers workers(store, verifier, wd);
    if (!workers.verifyOne()) std::abort();  // the run it took in
    const int64_t id = nlohmann::json::parse(res.body).at("id").get<int64_t>();
    const auto run = store.run(id);
    if (!run || (run->status != "ranked" && run->status != "refused")) std::abort();
    return 0;
}
