#pragma once
// Unit types, races and formations made on the fly for the tests that build troops through the
// world: the registry is emptied around each use, the formations are written to a file with the
// CRLF line ends of the real ones and loaded from it.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "defs/DefFormacion.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "world/NombresInternos.h"

// A square of 4 to 12 soldiers that marches, a rigid crew formation with four named machine
// positions in two rows (two name their crew's type), and a formation without crew positions.
inline constexpr const char* kFormacionesPrueba =
    "{\r\n*FORMACION\r\n{\r\n*IDENTIFICADOR CUADRO\r\n*FUNCION 1 OPERACION_SQRT_UP\r\n"
    "*MINIMO_UNIDADES 4\r\n*MAXIMO_UNIDADES 12\r\n*FLAG FLAG_MOVIBLE\r\n}\r\n"
    "*FORMACION\r\n{\r\n*IDENTIFICADOR DOTACION\r\n*FUNCION 2 OPERACION_CONST 4\r\n"
    "*POSICIONES_MAQUINA\r\n{\r\n*FILAS 2\r\n"
    "*POSICION 0 -0.9 0.6 POSICION_CARGAR_MUNICION SIRVIENTE\r\n"
    "*POSICION 0 0.9 0.6 POSICION_CARGAR_MAQUINA SIRVIENTE\r\n"
    "*POSICION 1 -0.9 -0.8 POSICION_ESTIRAR tensar\r\n"
    "*POSICION 1 0.9 -0.8 POSICION_DISPARAR disparar\r\n}\r\n}\r\n"
    "*FORMACION\r\n{\r\n*IDENTIFICADOR SUELTA\r\n*FUNCION 1 OPERACION_SQRT_UP\r\n}\r\n}\r\n";

class CDefinicionesTropaPrueba {
public:
    // An empty registry with the test formations loaded.
    CDefinicionesTropaPrueba() {
        EXPECT_EQ(ReiniciarDefiniciones(), 0);
        ruta = std::filesystem::temp_directory_path() /
               ("varnholt_formaciones_" + std::to_string(::getpid()) + ".dat");
        FILE* fichero = std::fopen(ruta.c_str(), "wb");
        EXPECT_NE(fichero, nullptr);
        if (fichero) {
            std::fputs(kFormacionesPrueba, fichero);
            std::fclose(fichero);
        }
        EXPECT_EQ(CargarFormaciones(ruta.c_str()), 0);
    }
    ~CDefinicionesTropaPrueba() {
        LiberarDefiniciones();
        LiberarFormaciones();
        std::error_code error;
        std::filesystem::remove(ruta, error);
    }
    CDefinicionesTropaPrueba(const CDefinicionesTropaPrueba&) = delete;
    CDefinicionesTropaPrueba& operator=(const CDefinicionesTropaPrueba&) = delete;

    // A listed unit type of the race "Romanos" with 10 hit points, its base and special kind, and
    // the standard formation of that name.
    static TDefUnidad* Unidad(const char* tipo, const char* base, int32_t especial,
                              const char* formacion) {
        auto* definicion = CrearDefinicion<TDefUnidad>();
        std::snprintf(definicion->tipo, sizeof(definicion->tipo), "%s", tipo);
        std::snprintf(definicion->raza, sizeof(definicion->raza), "Romanos");
        definicion->base = InternarNombre(base);
        definicion->tipoEspecial = especial;
        definicion->vida = 10;
        definicion->formacionEstandar = BuscarDefFormacion(formacion);
        EXPECT_NE(DarListaDefUnidades()->Anyadir(definicion), nullptr);
        return definicion;
    }
    // A listed race that trains the unit type (may be null).
    static TDefRaza* Raza(const char* nombre, TDefUnidad* genera) {
        auto* raza = CrearDefinicion<TDefRaza>();
        std::snprintf(raza->nombre, sizeof(raza->nombre), "%s", nombre);
        if (genera) {
            EXPECT_EQ(raza->genera.Insertar(genera, -1), 0);
        }
        EXPECT_NE(DarListaDefRazas()->Anyadir(raza), nullptr);
        return raza;
    }

private:
    std::filesystem::path ruta;
};
