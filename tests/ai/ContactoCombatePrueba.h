#pragma once
// The fight's cell area in the behaviour world: Roma's brain watches the whole 30 x 30 map with
// both coverage maps and its contact clusters; troops are seen by every player, locked in an
// attack or shot at by Galia's archers as a case needs; the area's sub-objects are saved and
// loaded alone through a file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/AreaCeldas.h"
#include "ai/groups/GruposContacto.h"
#include "combat/ComportamientoTropa.h"
#include "tests/ai/MapaMitadPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/base/PasoArchivo.h"

class ContactoCombatePrueba : public TropasIAPrueba {
protected:
    void SetUp() override {
        TropasIAPrueba::SetUp();
        PrepararCerebroArea(&cerebro, roma, &mundo);
        arco.tipo = TIPO_DISTANCIA;
        arco.rangoMax = 12.0f;
        tiradores.armaDistancia = &arco;
        tiradores.flags = FLAG_MOVIBLE;
        tiradores.movilidad = MOVILIDAD_MOVIL;
        ASSERT_EQ(area.Init(&cerebro, {0, 0}, {29, 29},
                            CAreaCeldas::COBERTURA_1 | CAreaCeldas::COBERTURA_2),
                  0);
    }
    void TearDown() override {
        area.End();
        TropasIAPrueba::TearDown();
    }

    // n soldiers of the side at (x, z), seen by every player and registered in the area.
    CTropa* Vista(CCivilizacion* civilizacion, float x, float z, int32_t n = 4) {
        CTropa* tropa = NuevaTropa(civilizacion, x, z, n);
        if (tropa) {
            tropa->PonerMascaraVisibilidad(0xFFFF);
            area.AnyadirTropa(tropa);
        }
        return tropa;
    }
    static void Trabar(CTropa* tropa) {
        CComportamientoTropa* comportamiento = tropa->DarComportamiento();
        comportamiento->PonerFlags(comportamiento->DarFlags() | FLAG_COMPORTAMIENTO_TRABADA);
    }
    // Galia's archers at (x, z) shoot at the troop.
    CTropa* Disparar(CTropa* blanco, float x, float z) {
        CTropa* arqueros = NuevaTropa(galia, x, z);
        if (!arqueros) {
            return nullptr;
        }
        arqueros->PonerDefFormacion(&tiradores);
        CComportamientoTropa* suyo = arqueros->DarComportamiento();
        suyo->PonerFlags(suyo->DarFlags() | FLAG_COMPORTAMIENTO_ATACANDO);
        blanco->DarComportamiento()->AnyadirAtacante(arqueros);
        return arqueros;
    }

    CGruposContacto& Contactos() { return *area.DarGruposContacto(); }

    // One save or load of the object alone, with the area, brain and world in the context.
    template <class T>
    int Pasar(T* objeto, bool escribir, CBatallon* grupo = nullptr) {
        CContextoSerializacion contexto;
        contexto.PonerCerebroIA(&cerebro);
        contexto.PonerMundo(&mundo);
        contexto.PonerAreaCeldas(&area);
        contexto.PonerBatallon(grupo);
        return prueba::Pasar(ruta, escribir,
                             [&](CArchivo* archivo) { return objeto->Serializar(archivo, &contexto); });
    }
    std::vector<char> LeerBytes() const {
        std::ifstream fichero(ruta, std::ios::binary);
        return {std::istreambuf_iterator<char>(fichero), std::istreambuf_iterator<char>()};
    }
    void EscribirBytes(const std::vector<char>& bytes) const {
        std::ofstream fichero(ruta, std::ios::binary | std::ios::trunc);
        fichero.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The bytes with the 32-bit value written at the position.
    static std::vector<char> Con32(std::vector<char> bytes, size_t posicion, int32_t valor) {
        for (int i = 0; i < 4; ++i) {
            bytes[posicion + i] =
                static_cast<char>((static_cast<uint32_t>(valor) >> (8 * i)) & 0xFF);
        }
        return bytes;
    }

    TDefArma arco;
    CDefFormacion tiradores;
    CAreaCeldas area;
};
