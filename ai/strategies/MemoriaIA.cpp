#include "ai/strategies/MemoriaIA.h"

#include <algorithm>

#include "ai/objectives/Objetivo.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "world/Mundo.h"

namespace {

void PonerBit(uint32_t* flags, uint32_t bit, bool puesto) {
    *flags = puesto ? (*flags | bit) : (*flags & ~bit);
}

}  // namespace

void CMemoriaIA::ConocerPueblos(CMundo* mundo) {
    elementos.clear();
    if (!mundo) {
        return;
    }
    CVectorDinamico<CEstructura*>& pueblos = mundo->DarMapa().DarPueblos();
    for (int i = 0; i < pueblos.DarNumElementos(); i++) {
        if (pueblos[i]) {
            TElementoPueblo elemento;
            elemento.idPueblo = pueblos[i]->DarHandle();
            elementos.push_back(elemento);
        }
    }
}

TElementoPueblo* CMemoriaIA::DarElemento(int32_t idPueblo) {
    for (TElementoPueblo& elemento : elementos) {
        if (elemento.idPueblo == idPueblo) {
            return &elemento;
        }
    }
    return nullptr;
}

CObjetivo* CMemoriaIA::DarElementoPrimerObjetivo(const TElementoPueblo* elemento, int32_t tipo) {
    if (!elemento) {
        return nullptr;
    }
    for (CObjetivo* objetivo : elemento->objetivos) {
        if (objetivo->GetTipo() == tipo) {
            return objetivo;
        }
    }
    return nullptr;
}

void CMemoriaIA::AnyadirObjetivo(CObjetivo* objetivo) {
    if (TElementoPueblo* elemento = DarElemento(objetivo->DarIdPueblo())) {
        elemento->objetivos.push_back(objetivo);
    }
}

void CMemoriaIA::QuitarObjetivo(const CObjetivo* objetivo) {
    for (TElementoPueblo& elemento : elementos) {
        auto& lista = elemento.objetivos;
        lista.erase(std::remove(lista.begin(), lista.end(), objetivo), lista.end());
    }
}

template <class F>
void CMemoriaIA::ParaCada(int32_t idPueblo, F funcion) {
    for (TElementoPueblo& elemento : elementos) {
        if (idPueblo == kTodosLosPueblos || elemento.idPueblo == idPueblo) {
            funcion(elemento);
        }
    }
}

void CMemoriaIA::PonerRetrasoEntrenamiento(int32_t idPueblo, int32_t ticks) {
    ParaCada(idPueblo, [ticks](TElementoPueblo& elemento) {
        elemento.retraso = ticks;
        PonerBit(&elemento.flags, FLAG_PUEBLO_RETRASO, ticks != 0);
    });
}

void CMemoriaIA::PonerEntrenamiento(int32_t idPueblo, bool activo) {
    ParaCada(idPueblo, [activo](TElementoPueblo& elemento) {
        PonerBit(&elemento.flags, FLAG_PUEBLO_SIN_ENTRENAMIENTO, !activo);
    });
}

void CMemoriaIA::PonerGeneracionAutomatica(int32_t idPueblo, bool activa) {
    ParaCada(idPueblo, [activa](TElementoPueblo& elemento) {
        PonerBit(&elemento.flags, FLAG_PUEBLO_SIN_GENERACION, !activa);
    });
}

void CMemoriaIA::PonerObjetivoTropasGeneradas(int32_t idPueblo, int32_t idObjetivo) {
    ParaCada(idPueblo,
             [idObjetivo](TElementoPueblo& elemento) { elemento.idObjetivoTropas = idObjetivo; });
}
