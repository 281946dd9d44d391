#pragma once
// Helpers of the path finding tests: a map with a gated fortress, and save/load round trips
// through a temporary file.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "map/Fortaleza.h"
#include "structures/Puerta.h"
#include "tests/map/MapaAscii.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

// A 16 x 16 map: a fortress of the owner on the left half (fortress ground), its wall down
// column 8 with a gate of 100 hit points at (8, 8), open ground on the right. The map owns the
// fortress and the gate; the gate is returned.
inline CPuerta* CargarFortalezaConPuerta(CMundo* mundo, int duenyo) {
    CMapaLogico& mapa = mundo->DarMapa();
    EXPECT_EQ(mapa.Init(mundo, 16, 16), 0);
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
            char c = x < 8 ? 'I' : x > 8 ? '.' : y == 8 ? 'G' : '#';
            uint32_t palabra = PalabraDeCaracter(c);
            mapa.PonerCasilla(y, x, TCasillaLogica{{palabra, palabra}});
        }
    }
    CFortaleza* fortaleza = new CFortaleza;
    fortaleza->Init(&mapa, 0, CrearVector2D(0, 0), CrearVector2D(8, 16));
    fortaleza->duenyo = duenyo;
    EXPECT_EQ(mapa.DarFortalezas().Insertar(fortaleza, -1), 0);
    CPuerta* puerta = new CPuerta;
    puerta->Init(mundo);
    puerta->PonerPosicion3D(CrearVector3(8.5f, 0.0f, 8.5f));
    puerta->PonerVida(100);
    puerta->PonerFortaleza(fortaleza);
    EXPECT_EQ(mapa.DarEstructuras().Insertar(puerta, -1), 0);
    return puerta;
}

// A save file of the test process that goes away with the object.
class CFicheroPrueba {
public:
    explicit CFicheroPrueba(const char* nombre)
        : ruta(::testing::TempDir() + nombre + "_" + std::to_string(getpid()) + ".sav") {}
    ~CFicheroPrueba() { std::remove(ruta.c_str()); }

    // Runs the object's save or load over the file in that direction; its result.
    template <class T>
    int Pasar(bool escribir, T* objeto, CContextoSerializacion* contexto) const {
        CArchivoFichero archivo;
        archivo.Abrir();
        archivo.PonerFichero(AbrirFichero(
            ruta.c_str(), escribir ? FICHERO_ESCRITURA_BINARIA : FICHERO_LECTURA_BINARIA));
        archivo.PonerEscribiendo(escribir);
        int resultado = objeto->Serializar(&archivo, contexto);
        archivo.Cerrar();
        return resultado;
    }
    std::vector<uint8_t> Contenido() const {
        std::ifstream f(ruta, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f),
                                    std::istreambuf_iterator<char>());
    }
    void Escribir(const std::vector<uint8_t>& bytes, size_t largo) const {
        std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(largo));
    }

private:
    std::string ruta;
};
