#include "ai/strategies/PeticionTropa.h"

#include <memory>

#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "defs/DefUnidad.h"
#include "defs/TiposTropa.h"
#include "troops/Civilizacion.h"

int64_t DarPotenciaEntrada(const TDefUnidad* unidad) {
    return unidad ? int64_t(unidad->incrementoEntrenamiento) * unidad->potenciaTropa : 0;
}

void TPeticionTropa::PonerNombre(const char* nuevo) {
    conNombre = nuevo != nullptr;
    nombre = nuevo ? std::string(nuevo).substr(0, kLongitudNombrePeticion) : std::string();
}

void TPeticionTropa::AnyadirUnidades(const TDefUnidad* unidad, int32_t cuenta) {
    const int64_t potencia = DarPotenciaEntrada(unidad);
    for (int64_t resto = cuenta; resto > 0; resto -= potencia) {
        entradas.push_back(unidad);
        if (potencia <= 0) {
            return;
        }
    }
}

bool TPeticionTropa::AnyadirTipos(CGrupoTipoTropa* grupo, int32_t cuenta,
                                  const CCivilizacion* civilizacion) {
    int64_t suma = 0;
    while (grupo && civilizacion && grupo->HayUnidadEntrenable(civilizacion)) {
        TUnidadTipoTropa* elegida = grupo->ElegirUnidadEntrenable(civilizacion);
        if (!elegida || !elegida->unidad) {
            return false;
        }
        entradas.push_back(elegida->unidad);
        const int64_t potencia = DarPotenciaEntrada(elegida->unidad);
        suma += potencia;
        if (potencia <= 0 || suma > cuenta) {
            return true;
        }
    }
    return false;
}

void TPeticionTropa::PonerRecursiva(bool valor) {
    recursiva = valor;
    renovacion = valor ? entradas : std::vector<const TDefUnidad*>();
}

int32_t CGestorTropasIA::CrearPeticionTropa(int32_t idObjetivo, int32_t idEstructura) {
    auto peticion = std::make_unique<TPeticionTropa>();
    peticion->numero = siguientePeticion++;
    const bool conocido = idObjetivo >= 0 && cerebro && cerebro->BuscarObjetivo(idObjetivo);
    peticion->idObjetivo = conocido ? idObjetivo : -1;
    peticion->idPueblo = idEstructura;
    peticiones.push_back(std::move(peticion));
    return peticiones.back()->numero;
}

TPeticionTropa* CGestorTropasIA::BuscarPeticionTropa(int32_t numero) {
    for (const auto& peticion : peticiones) {
        if (peticion->numero == numero) {
            return peticion.get();
        }
    }
    return nullptr;
}
