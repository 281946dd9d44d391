#include "frontend/PosicionesIniciales.h"

#include <cmath>
#include <iterator>
#include <list>

#include "frontend/JugadorMenu.h"
#include "render/AleatorioPresentacion.h"

namespace {

// A coin flip succeeds on a draw below half the range.
constexpr int32_t kMitadAleatorio = 0x3FFF;
// Positions closer than this in x and z are the same position.
constexpr float kMismaPosicion = 0.000001f;

struct TMiembro {
    size_t jugador = 0;  // index in the players' list
    TPosicionInicial posicion;
};

using CGrupo = std::vector<TMiembro>;

bool Moneda(FAleatorio15 aleatorio) {
    return aleatorio() < kMitadAleatorio;
}

float Distancia(const TPosicionInicial& a, const TPosicionInicial& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool Igual(const TPosicionInicial& a, const TPosicionInicial& b) {
    return std::fabs(a.x - b.x) < kMismaPosicion && std::fabs(a.z - b.z) < kMismaPosicion;
}

// The players grouped by team, groups in the order their first member appears.
std::vector<CGrupo> AgruparPorEquipo(const std::vector<const TJugadorMenu*>& jugadores) {
    std::vector<CGrupo> grupos;
    std::vector<int32_t> equipos;
    for (size_t i = 0; i < jugadores.size(); i++) {
        size_t g = 0;
        while (g < equipos.size() && equipos[g] != jugadores[i]->equipo) {
            g++;
        }
        if (g == equipos.size()) {
            equipos.push_back(jugadores[i]->equipo);
            grupos.emplace_back();
        }
        grupos[g].push_back({i, {}});
    }
    return grupos;
}

// Largest first; a group goes before the first smaller one, or before an equal one when a coin
// flip says so, which puts ties in random order.
std::list<CGrupo*> OrdenarGrupos(std::vector<CGrupo>& grupos, FAleatorio15 aleatorio) {
    std::list<CGrupo*> orden;
    for (CGrupo& grupo : grupos) {
        auto it = orden.begin();
        while (it != orden.end()) {
            const size_t otro = (*it)->size();
            if (otro < grupo.size() || (otro == grupo.size() && Moneda(aleatorio))) {
                break;
            }
            ++it;
        }
        orden.insert(it, &grupo);
    }
    return orden;
}

// The positions from the most remote (largest sum of distances to the others) down; equal sums
// keep map order.
std::list<TPosicionInicial> OrdenarPorLejania(const std::vector<TPosicionInicial>& posiciones) {
    std::list<std::pair<float, TPosicionInicial>> orden;
    for (const TPosicionInicial& p : posiciones) {
        float suma = 0.0f;
        for (const TPosicionInicial& q : posiciones) {
            suma += Distancia(p, q);
        }
        auto it = orden.begin();
        while (it != orden.end() && it->first >= suma) {
            ++it;
        }
        orden.insert(it, {suma, p});
    }
    std::list<TPosicionInicial> libres;
    for (const auto& [suma, p] : orden) {
        libres.push_back(p);
    }
    return libres;
}

// The free positions nearest to the given one, at most cuantas, nearest first (equal distances
// keep the free list's order), then shuffled: each one whose coin flip succeeds moves to the head.
std::list<TPosicionInicial> Vecinas(const std::list<TPosicionInicial>& libres,
                                    const TPosicionInicial& centro, size_t cuantas,
                                    FAleatorio15 aleatorio) {
    std::list<std::pair<float, TPosicionInicial>> orden;
    for (const TPosicionInicial& p : libres) {
        const float d = Distancia(p, centro);
        auto it = orden.begin();
        while (it != orden.end() && it->first <= d) {
            ++it;
        }
        orden.insert(it, {d, p});
    }
    std::list<TPosicionInicial> vecinas;
    for (const auto& [d, p] : orden) {
        if (vecinas.size() == cuantas) {
            break;
        }
        vecinas.push_back(p);
    }
    std::list<TPosicionInicial> barajadas;
    for (const TPosicionInicial& p : vecinas) {
        Moneda(aleatorio) ? barajadas.push_front(p) : barajadas.push_back(p);
    }
    return barajadas;
}

void Quitar(std::list<TPosicionInicial>& libres, const TPosicionInicial& p) {
    for (auto it = libres.begin(); it != libres.end(); ++it) {
        if (Igual(*it, p)) {
            libres.erase(it);
            return;
        }
    }
}

// The group takes the most remote free position and the ones nearest to it. Members left without
// a free position keep (0, 0).
void ColocarGrupo(CGrupo& grupo, std::list<TPosicionInicial>& libres, FAleatorio15 aleatorio) {
    grupo[0].posicion = libres.front();
    libres.pop_front();
    const std::list<TPosicionInicial> vecinas =
        Vecinas(libres, grupo[0].posicion, grupo.size() - 1, aleatorio);
    auto it = vecinas.begin();
    for (size_t m = 1; m < grupo.size() && it != vecinas.end(); m++, ++it) {
        grupo[m].posicion = *it;
        Quitar(libres, *it);
    }
}

}  // namespace

std::vector<TPosicionInicial> AsignarPosicionesIniciales(
    const std::vector<const TJugadorMenu*>& jugadores,
    const std::vector<TPosicionInicial>& posiciones, FAleatorio15 aleatorio) {
    if (aleatorio == nullptr) {
        aleatorio = AleatorioPresentacion;
    }
    std::vector<CGrupo> grupos = AgruparPorEquipo(jugadores);
    const std::list<CGrupo*> orden = OrdenarGrupos(grupos, aleatorio);
    std::list<TPosicionInicial> libres = OrdenarPorLejania(posiciones);
    for (CGrupo* grupo : orden) {
        if (libres.empty()) {
            break;
        }
        ColocarGrupo(*grupo, libres, aleatorio);
    }
    std::vector<TPosicionInicial> resultado(jugadores.size());
    for (const CGrupo& grupo : grupos) {
        for (const TMiembro& miembro : grupo) {
            resultado[miembro.jugador] = miembro.posicion;
        }
    }
    return resultado;
}
