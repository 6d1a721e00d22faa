// The two-player records: encoding and decoding a set-up event and a tactical message field by
// field, against a plain copy of their bytes; and a message's round trip over loopback through
// the socket layer, against the relay's 50 ms spacing.
#include "net/relay/net_message.h"
#include "net/setup_event.h"

#include "platform/backend.h"
#include "platform/winsock.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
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

const bool kHeadless = (setenv("ZAN_VIDEO", "headless", 0), true);

// Both ends in this process; each leg is a send, a sync (which waits until the bytes are
// there) and a read of the 128 bytes.
void BM_LoopbackRoundTrip(benchmark::State& state) {
    WSADATA data;
    winsock::WSAStartup(MAKEWORD(1, 1), &data);
    const SOCKET listener = winsock::socket(AF_INET, SOCK_STREAM, 0);
    SOCKADDR_IN address;
    address.sin_family = AF_INET;
    address.sin_port = winsock::htons(47991);
    winsock::bind(listener, &address, sizeof address);
    winsock::listen(listener, 2);
    winsock::WSAAsyncSelect(listener, nullptr, 0x405, FD_ACCEPT | FD_READ | FD_CLOSE);
    const SOCKET client = winsock::socket(AF_INET, SOCK_STREAM, 0);
    winsock::WSAAsyncSelect(client, nullptr, 0x405, FD_CONNECT | FD_READ | FD_CLOSE);
    address.sin_addr = winsock::inet_addr("127.0.0.1");
    winsock::connect(client, &address, sizeof address);
    platform::SyncSockets();
    const SOCKET host = winsock::accept(listener, nullptr, nullptr);
    char message[NetMessage::kSize] = {1};
    char back[NetMessage::kSize];
    for (auto _ : state) {
        winsock::send(client, message, sizeof message, 0);
        platform::SyncSockets();
        winsock::recv(host, back, sizeof back, 0);
        winsock::send(host, back, sizeof back, 0);
        platform::SyncSockets();
        benchmark::DoNotOptimize(winsock::recv(client, back, sizeof back, 0));
    }
    winsock::closesocket(host);
    winsock::closesocket(client);
    winsock::closesocket(listener);
    winsock::WSACleanup();
}
BENCHMARK(BM_LoopbackRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
