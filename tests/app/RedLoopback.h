#pragma once
// What the network tests over the loopback share: a free port and a bounded wait for a state.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>

#include "platform/Time.h"

namespace red_loopback {

// A UDP port of the loopback that nothing holds right now.
inline uint16_t PuertoLibre() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in direccion{};
    direccion.sin_family = AF_INET;
    direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof direccion;
    bind(fd, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion);
    getsockname(fd, reinterpret_cast<sockaddr*>(&direccion), &largo);
    close(fd);
    return ntohs(direccion.sin_port);
}

// Polls until the state holds; false when the limit passed first.
inline bool Hasta(uint32_t limiteMs, const std::function<bool()>& hecho) {
    const uint32_t inicio = plat::TickCount();
    while (!hecho()) {
        if (plat::TickCount() - inicio >= limiteMs) {
            return false;
        }
        plat::SleepMs(1);
    }
    return true;
}

}  // namespace red_loopback
