#include "combat/ComportamientoUnidadEspadon.h"

#include <vector>

#include "defs/DefArma.h"
#include "defs/DefUnidad.h"
#include "map/EnteCasilla.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

int CComportamientoUnidadEspadon::Init(CUnidad* nuevaUnidad) {
    const int resultado = CComportamientoUnidadInfanteriaLigera::Init(nuevaUnidad);
    danyoBarrido = -1;
    return resultado;
}

// Against a soldier the great sword sweeps: every living attacker takes the blow, or the target
// alone when nobody attacks the swordsman.
void CComportamientoUnidadEspadon::ResolverGolpe() {
    CEnte* ente = BuscarEnte(DarIdObjetivo());
    CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
    CUnidad* objetivo = ente ? ente->ComoUnidad() : nullptr;
    if (estructura && ConocidaEnPie(estructura)) {
        GolpearEstructura(estructura);
    } else if (ente && ente->DarTipo() == TIPO_CASILLA_PRADERA) {
        GolpearCasilla(static_cast<CEnteCasilla*>(ente));
    } else if (DarNumAtacantes() > 0) {
        CalcularDanyoBarrido(objetivo);
        if (!BarrerAtacantes()) {
            PonerGolpeando(false);
        }
    } else if (objetivo && objetivo->DarVida() > 0) {
        CalcularDanyoBarrido(objetivo);
        GolpearUnidad(objetivo);
    } else {
        PonerGolpeando(false);
    }
}

// Whether any attacker lived to be struck. The ids are copied first: a blow may change the list.
bool CComportamientoUnidadEspadon::BarrerAtacantes() {
    std::vector<int32_t> ids;
    for (auto* nodo = DarListaAtacantes().DarCabeza(); nodo; nodo = nodo->siguiente) {
        ids.push_back(nodo->elemento);
    }
    bool golpeado = false;
    for (int32_t id : ids) {
        CUnidad* atacante = BuscarUnidad(id);
        if (atacante && atacante->DarVida() > 0) {
            GolpearUnidad(atacante);
            golpeado = true;
        }
    }
    return golpeado;
}

// The blow's damage against the target, half as much again for each attacker past the first.
void CComportamientoUnidadEspadon::CalcularDanyoBarrido(CUnidad* objetivo) {
    objetivo = objetivo ? Maquina(objetivo) : nullptr;
    if (!objetivo) {
        return;
    }
    TDefArma arma;
    ElegirArma(&arma);
    const TDefUnidad* tipo = DarUnidad()->DarDefUnidad();
    const int32_t danyo = tipo && (tipo->flags & FLAG_MAXIMO_DANYO) != 0
                              ? arma.DanyoPorTick()
                              : DanyoContra(arma, objetivo, arma.ritmo, nullptr);
    const int32_t atacantes = DarNumAtacantes();
    const float factor = atacantes > 0 ? 1.0f + 0.5f * static_cast<float>(atacantes - 1) : 1.0f;
    danyoBarrido = static_cast<int32_t>(static_cast<float>(danyo) * factor);
}

// The sweep hurts each soldier it reaches by the same damage: no fire, and the fight goes on.
// Before any damage was reckoned a blow deals nothing.
void CComportamientoUnidadEspadon::GolpearUnidad(CUnidad* objetivo) {
    objetivo = Maquina(objetivo);
    CComportamientoUnidad* suyo = objetivo->DarComportamiento();
    if (!suyo || danyoBarrido < 0) {
        return;
    }
    TDefArma arma;
    ElegirArma(&arma);
    const TVector2D punto = objetivo->DarPosicion2D();
    if (EnAlcanceDesde(Distancia2(punto), arma, punto, objetivo)) {
        const CTropa* tropa = DarTropa();
        suyo->RecibirDanyo(danyoBarrido, arma.tipologiaDanyo, tropa ? tropa->DarHandle() : -1);
    }
}

// A crew soldier stands for its troop's machine.
CUnidad* CComportamientoUnidadEspadon::Maquina(CUnidad* soldado) const {
    const CTropa* suTropa = soldado->DarTropa();
    if (suTropa && suTropa->DarIdMaquina() != -1 && !soldado->EsMaquina()) {
        if (CUnidad* maquina = BuscarUnidad(suTropa->DarIdMaquina())) {
            return maquina;
        }
    }
    return soldado;
}

// The light infantry's whole record comes first, then the sweep damage.
int CComportamientoUnidadEspadon::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    const TSerializarPadre padre = [](CComportamientoUnidad* comportamiento, CArchivo* a,
                                      CContextoSerializacion* c) {
        return static_cast<CComportamientoUnidadEspadon*>(comportamiento)
            ->CComportamientoUnidadInfanteriaLigera::Serializar(a, c);
    };
    return SerializarBloqueTipo(archivo, contexto, padre, &danyoBarrido);
}
