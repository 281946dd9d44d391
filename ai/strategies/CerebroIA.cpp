#include "ai/strategies/CerebroIA.h"

#include <algorithm>

#include "ai/analysis/MapaInfluencia.h"
#include "ai/objectives/Objetivo.h"
#include "defs/TiposTropa.h"
#include "world/Mundo.h"

CCerebroIA::CCerebroIA(CEstrategia* estrategia) : estrategia(estrategia), gestorTropas(this) {
    PonerValoresPorDefecto(&actitud);
}

CCerebroIA::~CCerebroIA() {
    for (CObjetivo* objetivo : objetivos) {
        delete objetivo;
    }
}

// A map set up for another civilization or world starts again at the next request.
void CCerebroIA::PonerCivilizacion(CCivilizacion* nueva) {
    civilizacion = nueva;
    memoria.PonerCivilizacion(nueva);
    if (mapaInfluencia) {
        mapaInfluencia->End();
    }
}

void CCerebroIA::PonerMundo(CMundo* nuevo) {
    mundo = nuevo;
    memoria.ConocerPueblos(nuevo);
    if (mapaInfluencia) {
        mapaInfluencia->End();
    }
    tickMapaInfluencia = -1;
}

int32_t CCerebroIA::Cubeta(int32_t id) {
    const int32_t resto = id % kCubetasObjetivos;
    return resto < 0 ? resto + kCubetasObjetivos : resto;
}

void CCerebroIA::RegistrarObjetivo(CObjetivo* objetivo) {
    if (!objetivo || BuscarObjetivo(objetivo->DarId())) {
        return;
    }
    tabla[Cubeta(objetivo->DarId())].push_back({objetivo, objetivo->DarId()});
    objetivos.push_back(objetivo);
    memoria.AnyadirObjetivo(objetivo);
}

bool CCerebroIA::DesregistrarObjetivo(const CObjetivo* objetivo) {
    const auto it = std::find(objetivos.begin(), objetivos.end(), objetivo);
    if (it == objetivos.end()) {
        return false;
    }
    objetivos.erase(it);
    auto& cubeta = tabla[Cubeta(objetivo->DarId())];
    cubeta.erase(std::remove_if(cubeta.begin(), cubeta.end(),
                                [objetivo](const TEntradaObjetivo& e) {
                                    return e.objetivo == objetivo;
                                }),
                 cubeta.end());
    memoria.QuitarObjetivo(objetivo);
    return true;
}

CObjetivo* CCerebroIA::BuscarObjetivo(int32_t id) const {
    for (const TEntradaObjetivo& entrada : tabla[Cubeta(id)]) {
        if (entrada.id == id) {
            return entrada.objetivo;
        }
    }
    return nullptr;
}

void CCerebroIA::AnyadirGrupoEntrenar(const char* nombre, int32_t cuenta) {
    if (defTipoTropa && defTipoTropa->BuscarGrupo(nombre)) {
        gruposEntrenar.push_back({nombre, cuenta, cuenta});
    }
}

// The map is set up at the first request, once the world and its sector grid exist. Until the
// brain's own update invalidates it, a new world tick counts as a new brain update.
CMapaInfluencia* CCerebroIA::DarMapaInfluencia() {
    if (!mundo || !civilizacion) {
        return nullptr;
    }
    if (!mapaInfluencia) {
        mapaInfluencia = std::make_unique<CMapaInfluencia>();
    }
    if (!mapaInfluencia->EstaInicializado() &&
        mapaInfluencia->Init(actitud.decayPotenciaTropas, actitud.thresoldPotenciaTropas,
                             civilizacion, &memoria, this) != 0) {
        return nullptr;
    }
    if (mundo->DarTicks() != tickMapaInfluencia) {
        InvalidarMapaInfluencia();
    }
    mapaInfluencia->Actualizar(true, true);
    return mapaInfluencia.get();
}

void CCerebroIA::InvalidarMapaInfluencia() {
    tickMapaInfluencia = mundo ? mundo->DarTicks() : -1;
    if (mapaInfluencia) {
        mapaInfluencia->Invalidar();
    }
}

bool CCerebroIA::DibujarDebug(IRenderContext* contexto, const TVector2D* puntoRaton) const {
    if (!mapaInfluencia || !mapaInfluencia->EstaInicializado()) {
        return false;
    }
    mapaInfluencia->DibujarDepuracion(contexto, puntoRaton);
    return true;
}
