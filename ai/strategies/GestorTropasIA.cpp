#include "ai/strategies/GestorTropasIA.h"

#include <algorithm>

#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"

void CGestorTropasIA::AnyadirTropa(int32_t idTropa) {
    if (!TieneTropa(idTropa)) {
        tropas.push_back(idTropa);
    }
}

bool CGestorTropasIA::TieneTropa(int32_t idTropa) const {
    return std::find(tropas.begin(), tropas.end(), idTropa) != tropas.end() ||
           DarObjetivoDeTropa(idTropa) != nullptr;
}

bool CGestorTropasIA::LiberarTropa(int32_t idTropa, bool forzar) {
    const auto libre = std::find(tropas.begin(), tropas.end(), idTropa);
    if (libre != tropas.end()) {
        tropas.erase(libre);
        return true;
    }
    const auto asignada =
        std::find_if(asignadas.begin(), asignadas.end(),
                     [idTropa](const auto& par) { return par.first == idTropa; });
    if (asignada == asignadas.end()) {
        return false;
    }
    CObjetivo* objetivo = asignada->second;
    if (!forzar && !objetivo->PuedeCederTropa(idTropa, 0)) {
        return false;
    }
    objetivo->QuitarTropa(idTropa);
    asignadas.erase(asignada);
    return true;
}

bool CGestorTropasIA::PuedeAsignar(int32_t idTropa) const {
    CMundo* mundo = cerebro ? cerebro->DarMundo() : nullptr;
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(idTropa) : nullptr;
    if (!ente || ente->DarTipo() != TIPO_TROPA) {
        return false;
    }
    const auto* tropa = static_cast<const CTropa*>(ente);
    if (tropa->DarFlags() & FLAG_TROPA_FUERA_DE_ZONAS) {
        return false;
    }
    const CCivilizacion* propia = cerebro->DarCivilizacion();
    return !propia || !tropa->DarCivilizacion() ||
           CivilizacionesAliadas(propia, tropa->DarCivilizacion());
}

bool CGestorTropasIA::AsignarTropa(int32_t idTropa, CObjetivo* objetivo, bool forzar) {
    if (!objetivo || !PuedeAsignar(idTropa)) {
        return false;
    }
    if (DarObjetivoDeTropa(idTropa) == objetivo) {
        return true;
    }
    if (TieneTropa(idTropa) && !LiberarTropa(idTropa, forzar)) {
        return false;
    }
    asignadas.emplace_back(idTropa, objetivo);
    return true;
}

CObjetivo* CGestorTropasIA::DarObjetivoDeTropa(int32_t idTropa) const {
    for (const auto& [id, objetivo] : asignadas) {
        if (id == idTropa) {
            return objetivo;
        }
    }
    return nullptr;
}

void CGestorTropasIA::OlvidarObjetivo(const CObjetivo* objetivo) {
    asignadas.erase(std::remove_if(asignadas.begin(), asignadas.end(),
                                   [objetivo](const auto& par) { return par.second == objetivo; }),
                    asignadas.end());
}

int32_t CGestorTropasIA::CrearPeticionTropa(int32_t idObjetivo, int32_t idPueblo) {
    TPeticionTropa peticion;
    peticion.numero = contadorPeticiones++;
    const bool conocido = idObjetivo >= 0 && cerebro && cerebro->BuscarObjetivo(idObjetivo);
    peticion.idObjetivo = conocido ? idObjetivo : -1;
    peticion.idPueblo = idPueblo;
    peticiones.push_back(peticion);
    return peticion.numero;
}

TPeticionTropa* CGestorTropasIA::BuscarPeticionTropa(int32_t numero) {
    for (TPeticionTropa& peticion : peticiones) {
        if (peticion.numero == numero) {
            return &peticion;
        }
    }
    return nullptr;
}
