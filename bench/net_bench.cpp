// The two-player records: encoding and decoding a set-up event and a tactical message field by
// field, against a plain copy of their bytes.
#include "net/relay/net_message.h"
#include "net/setup_event.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void BM_SetupEventEncodeDecode(benchmark::State& state) {
    SetupEvent event;
    event.type = 10;
    event.player = 1;
    std::strcpy(event.text, "Moving up on the left");
    u8 bytes[SetupEvent::kSize];
    SetupEvent back;
    for (auto _ : state) {
        event.ToBytes(bytes);
        back.FromBytes(bytes, sizeof bytes);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_SetupEventEncodeDecode);

void BM_NetMessageEncodeDecode(benchmark::State& state) {
    NetMessage message;
    message.kind = 1;
    message.code = 3;
    message.objectId = 1234;
    u8 bytes[NetMessage::kSize];
    NetMessage back;
    for (auto _ : state) {
        message.ToBytes(bytes);
        back.FromBytes(bytes, sizeof bytes);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_NetMessageEncodeDecode);

// The same bytes there and back by memcpy: the floor the encodings are measured against.
template <size_t N> void BM_CopyThereAndBack(benchmark::State& state) {
    u8 record[N] = {1, 2, 3};
    u8 bytes[N];
    u8 back[N];
    for (auto _ : state) {
        std::memcpy(bytes, record, N);
        benchmark::DoNotOptimize(bytes);
        std::memcpy(back, bytes, N);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_CopyThereAndBack<SetupEvent::kSize>);
BENCHMARK(BM_CopyThereAndBack<NetMessage::kSize>);

} // namespace
