#pragma once
// The sample mission as the settings' mission over the sample data root, and what a mission start
// leaves behind put back when the test ends: the data root, the main loop's step bounds and its
// resynchronisation request, the mission in the settings.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "app/BucleAplicacion.h"
#include "base/SistemaFicheros.h"
#include "frontend/Configuracion.h"
#include "tests/CarpetasPrueba.h"

inline constexpr const char* kMisionMuestraPrueba = "Misiones\\Romanos\\Romanos01.MSS";

class CMisionMuestraPrueba {
public:
    CMisionMuestraPrueba()
        : raizAnterior_(DarRaizDatos() != nullptr ? DarRaizDatos() : ""),
          limitesAnteriores_(DarLimiteInferiorPasos(), DarLimiteSuperiorPasos()) {
        PonerRaizDatos(VARNHOLT_DATA);
        CConfiguracion* configuracion = DarConfiguracion();
        std::snprintf(configuracion->FASE, CConfiguracion::kLongTexto, "%s",
                      kMisionMuestraPrueba);
        configuracion->TipoPartida = kPartidaMision;
        configuracion->LEVEL_SP = 1;
        configuracion->MisionCampanya = nullptr;
    }
    ~CMisionMuestraPrueba() {
        CConfiguracion* configuracion = DarConfiguracion();
        configuracion->FASE[0] = '\0';
        configuracion->MisionCampanya = nullptr;
        PonerRaizDatos(raizAnterior_.c_str());
        PonerLimitesPasos(limitesAnteriores_.first, limitesAnteriores_.second);
        static_cast<void>(TomarResincronizacion());
    }
    CMisionMuestraPrueba(const CMisionMuestraPrueba&) = delete;
    CMisionMuestraPrueba& operator=(const CMisionMuestraPrueba&) = delete;

private:
    std::string raizAnterior_;
    std::pair<int32_t, int32_t> limitesAnteriores_;
};
