#include "ai/strategies/CerebroIA.h"

#include <algorithm>

#include "ai/objectives/Objetivo.h"
#include "defs/TiposTropa.h"

CCerebroIA::~CCerebroIA() {
    for (CObjetivo* objetivo : objetivos) {
        delete objetivo;
    }
}

void CCerebroIA::PonerMundo(CMundo* nuevo) {
    mundo = nuevo;
    memoria.ConocerPueblos(nuevo);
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
