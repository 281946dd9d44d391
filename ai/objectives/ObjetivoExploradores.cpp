/*
 * Turns the wanted explorer count into a priority, a list of surplus troops and a request, and
 * script keywords into grid settings. The functions keep no state: they read the troops of the
 * objective passed in. The priority and the surplus threshold count the handles held, while the
 * request counts live troops, so the two can differ while a dead troop is still listed.
 */
#include "ai/objectives/ObjetivoExploradores.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenarListaIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/tactics/RejillaExploracion.h"
#include "defs/TiposTropa.h"
#include "script/ValorScript.h"

namespace {

struct TClaveExploracion {
    const char* clave;
    int32_t parametro;
};

constexpr TClaveExploracion kClavesExploracion[] = {
    {"EXPLORAR_MAX_TIEMPO_VISIBLE", kParametroFrescura},
    {"EXPLORAR_FACTOR_DISTANCIA", FACTOR_DISTANCIA},
    {"EXPLORAR_FACTOR_DIST_OTROS", FACTOR_DIST_OTROS},
    {"EXPLORAR_FACTOR_CUADROS_LIBRES", FACTOR_CUADROS_LIBRES},
    {"EXPLORAR_FACTOR_ESTRUCTURAS", FACTOR_ESTRUCTURAS},
    {"EXPLORAR_FACTOR_PUEBLOS", FACTOR_PUEBLOS},
    {"EXPLORAR_FACTOR_VISIBILIDAD", FACTOR_VISIBILIDAD},
    {"EXPLORAR_FACTOR_RANDOM", FACTOR_RANDOM},
    {"EXPLORAR_FACTOR_POS_INICIO", FACTOR_POS_INICIO},
    {"EXPLORAR_FACTOR_ENEMIGOS", FACTOR_ENEMIGOS},
    {"EXPLORAR_FACTOR_VISTA_YA", FACTOR_VISTA_YA},
};

constexpr char kGrupoExplorador[] = "EXPLORADOR";

// Handles whose troop no longer resolves are not counted, so the result can be lower than the size
// of the troop list.
int32_t TropasVivas(const CObjetivo& objetivo) {
    const auto& tropas = objetivo.DarTropas();
    return int32_t(std::count_if(tropas.begin(), tropas.end(), [&objetivo](int32_t idTropa) {
        return DarTropa(objetivo.DarMundo(), idTropa) != nullptr;
    }));
}

}  // namespace

// On an unknown keyword `parametro` is left untouched, so it may be read only after a true answer.
bool BuscarParametroExploracion(const char* clave, int32_t* parametro) {
    for (const TClaveExploracion& entrada : kClavesExploracion) {
        if (std::strcmp(entrada.clave, clave) == 0) {
            *parametro = entrada.parametro;
            return true;
        }
    }
    return false;
}

void AplicarParametroExploracion(CRejillaExploracion* rejilla, int32_t parametro, float valor) {
    // The freshness is -1, which is no weight index, so it has to be told apart before
    // PonerFactor.
    if (parametro == kParametroFrescura) {
        rejilla->PonerMaxFrescura(TruncarFloatScript(valor));
    } else {
        rejilla->PonerFactor(parametro, valor);
    }
}

float PrioridadExploradores(const CObjetivo& objetivo, int32_t deseados) {
    // Also keeps the division below from a zero or negative divisor. With 4 wanted, 1 troop gives
    // 0.25 and 6 troops give 1.
    if (deseados <= 0) {
        return 1.0f;
    }
    return std::min(float(objetivo.DarTropas().size()) / float(deseados), 1.0f);
}

void ListarExploradoresLibres(const CObjetivo& objetivo, int32_t deseados,
                              std::vector<TTropaLibreListada>* lista) {
    if (int64_t(objetivo.DarTropas().size()) <= int64_t(deseados)) {
        return;
    }
    std::vector<CTropa*> vivas;
    for (int32_t idTropa : objetivo.DarTropas()) {
        if (CTropa* tropa = DarTropa(objetivo.DarMundo(), idTropa)) {
            vivas.push_back(tropa);
        }
    }
    OrdenarListaIA(std::span<CTropa*>(vivas),
                   [](const CTropa* tropa) { return PotenciaTropa(tropa); });
    // With 2 wanted and five handles of which one is dead, four live troops are sorted and those
    // at 2 and 3 are offered. The clamp keeps a negative count from becoming a huge index.
    for (size_t i = size_t(std::max(deseados, 0)); i < vivas.size(); ++i) {
        lista->push_back({vivas[i], 0.0f});
    }
}

void PedirExploradores(CObjetivo* objetivo, int32_t deseados, bool sinGrupoPide) {
    if (TropasVivas(*objetivo) >= deseados) {
        return;
    }
    const CCerebroIA* cerebro = objetivo->DarCerebro();
    CDefTipoTropa* tipos = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    CGrupoTipoTropa* grupo = tipos ? tipos->BuscarGrupo(kGrupoExplorador) : nullptr;
    if (!grupo && !sinGrupoPide) {
        return;
    }
    const TPuntoRefuerzo enCualquierParte{true, 0.0f, 0.0f, -1};
    int32_t roles = 0;
    (void)objetivo->PotenciaRefuerzos(enCualquierParte, &roles);
    int32_t pendientes = 0;
    if (grupo) {
        (void)objetivo->ContarTropasGrupo(grupo, &pendientes);
    }
    // The tests run in this order on purpose: the group request is made only when nothing is on
    // its way, and the role request only when that one is refused. Being short by three still asks
    // for one troop per call.
    if ((roles & ROL_EXPLORADOR) == 0 && pendientes < 1 &&
        !objetivo->PedirCantidadGrupo(1, grupo, -1)) {
        objetivo->PedirRefuerzo(enCualquierParte, 0, 0, ROL_EXPLORADOR);
    }
}
