/*
 * Turns the prayer of one troop into mana for another. PuedeRecibir holds the conditions on the
 * target, and both the start and each working step ask it, so a target that begins to fight, walks
 * off or fills up ends the prayer. The mana given grows with the number of soldiers in the praying
 * troop.
 */
#include "combat/actions/AccionRezarProjimo.h"

#include <algorithm>

#include "combat/ComportamientoTropa.h"
#include "defs/DefHabilidad.h"
#include "troops/Tropa.h"

CAccionRezarProjimo::~CAccionRezarProjimo() { CAccionRezarProjimo::End(); }

// Reads pDefHabilidad unchecked, so it may be called only after the base start has succeeded or
// after a null check. The range is squared to match Distancia2, and a target exactly at the range
// still counts.
bool CAccionRezarProjimo::PuedeRecibir(const CTropa* objetivo) const {
    const CComportamientoTropa* comportamiento = objetivo->DarComportamiento();
    const float rango = pDefHabilidad->rangoMaximo;
    return !(comportamiento && comportamiento->TieneObjetivo()) &&
           Distancia2(objetivo) <= rango * rango && objetivo->DarMana() < objetivo->DarManaMaximo();
}

int CAccionRezarProjimo::Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre) {
    const int resultado = CAccionHabilidadBase::Iniciar(tropa, objetivo, nombre);
    if (resultado != 0) {
        return resultado;
    }
    if (!objetivo || !PuedeRecibir(objetivo)) {
        return 1;
    }
    nTipo = ACCION_REZAR_PROJIMO;
    nPaso = 2;
    PonerEnCurso();
    pTropa->RezarUnidades();
    GastarManaPuntualUnidad();
    return 0;
}

void CAccionRezarProjimo::End() {
    if (bInicializada && pTropa) {
        ReposarUnidades();
    }
    CAccionHabilidadBase::End();
}

bool CAccionRezarProjimo::Actualizar() {
    return Paso([this] {
        if (!pTropa || !pDefHabilidad) {
            return true;
        }
        bool terminada = false;
        if (nPaso == 2) {
            CTropa* objetivo = DarObjetivo();
            if (objetivo && PuedeRecibir(objetivo) && pTropa->DarMana() > 0) {
                const int32_t aumento =
                    pDefHabilidad->aumentoManaTarget * pTropa->DarUnidades().DarNumElementos();
                // With a gain of 2 and 10 soldiers the step adds 20: a target at 95 of 100 stops
                // at 100, and the next step finds it full and finishes.
                const int32_t nuevo = std::min(objetivo->DarMana() + aumento,
                                               objetivo->DarManaMaximo());
                objetivo->PonerMana(std::max(0, nuevo));
            } else {
                ReposarUnidades();
                terminada = true;
            }
        }
        (void)CostesYCondiciones();
        return terminada;
    });
}

int CAccionRezarProjimo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarSobre(
        archivo, contexto, [&] { return CAccionHabilidadBase::Serializar(archivo, contexto); },
        [](CArchivo*, int*) {});
}
