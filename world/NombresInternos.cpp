#include "world/NombresInternos.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "base/Texto.h"

namespace {

// The table as lookups see it: each name folded to capitals, the order of the names by their
// folded text (ties by place, so the first of two equal names comes first), and for each place
// the place of the first name equal to it. Built once; names are looked up every step.
struct TIndiceNombres {
    char plegados[kNumNombresInternos][kLongitudNombreInterno] = {};
    int orden[kNumNombresInternos] = {};
    int primero[kNumNombresInternos] = {};

    TIndiceNombres() {
        for (int i = 0; i < kNumNombresInternos; i++) {
            Plegar(kNombresInternos[i], plegados[i]);
            orden[i] = i;
        }
        std::stable_sort(std::begin(orden), std::end(orden), [this](int a, int b) {
            return std::strcmp(plegados[a], plegados[b]) < 0;
        });
        for (int i = 0; i < kNumNombresInternos; i++) {
            primero[i] = Buscar(plegados[i]);
        }
    }

    // The name folded into salida; false when it is too long to be in the table.
    static bool Plegar(const char* nombre, char (&salida)[kLongitudNombreInterno]) {
        for (int i = 0; i < kLongitudNombreInterno; i++) {
            salida[i] = MayusculaEspanol(nombre[i]);
            if (salida[i] == '\0') {
                return true;
            }
        }
        return false;
    }

    // The first place whose folded name is plegado; -1 when none is.
    int Buscar(const char* plegado) const {
        const int* fin = std::end(orden);
        const int* hallado = std::lower_bound(std::begin(orden), fin, plegado,
                                              [this](int indice, const char* texto) {
                                                  return std::strcmp(plegados[indice], texto) < 0;
                                              });
        return hallado != fin && std::strcmp(plegados[*hallado], plegado) == 0 ? *hallado : -1;
    }
};

const TIndiceNombres& Indice() {
    static const TIndiceNombres indice;
    return indice;
}

}  // namespace

const char* InternarNombre(const char* nombre) {
    if (!nombre) {
        return nullptr;
    }
    // A name the table handed out needs no comparing.
    const TIndiceNombres& indice = Indice();
    const int propio = DarIndiceNombreInterno(nombre);
    if (propio >= 0) {
        return kNombresInternos[indice.primero[propio]];
    }
    char plegado[kLongitudNombreInterno];
    if (!TIndiceNombres::Plegar(nombre, plegado)) {
        return nullptr;
    }
    const int hallado = indice.Buscar(plegado);
    return hallado >= 0 ? kNombresInternos[hallado] : nullptr;
}

// By address: the entries lie in one array, kLongitudNombreInterno bytes apart.
int DarIndiceNombreInterno(const char* interno) {
    const auto direccion = reinterpret_cast<uintptr_t>(interno);
    const auto inicio = reinterpret_cast<uintptr_t>(&kNombresInternos[0][0]);
    if (direccion < inicio || direccion - inicio >= sizeof(kNombresInternos) ||
        (direccion - inicio) % kLongitudNombreInterno != 0) {
        return -1;
    }
    return static_cast<int>((direccion - inicio) / kLongitudNombreInterno);
}

const char* DarNombreInterno(int indice) {
    return indice >= 0 && indice < kNumNombresInternos ? kNombresInternos[indice] : nullptr;
}
