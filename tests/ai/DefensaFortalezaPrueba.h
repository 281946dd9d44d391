#pragma once
// The groups' world with a walled fortress for the fortress defence: fortress 0, its box from
// (20, 20) to (40, 40) laid out as fortress ground, with on its south side an 8-long wall
// section (id 1), a gate section (id 2) under a closed gate at (30, 20.5) facing south, and an
// 8-long wall section (id 3) under a roof at (36, 20.5); the north side is one 20-long section
// (id 4). The brain's troop types gain the defence's groups where they lack them: legionaries
// melee, velites pikemen, sagittarii archers, equites cavalry.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "ai/tactics/TacticaDefensaFortaleza.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "defs/TiposTropa.h"
#include "map/Fortaleza.h"
#include "structures/Puerta.h"
#include "structures/Tejado.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/movement/MurallaPrueba.h"

class DefensaFortalezaPrueba : public BatallonPrueba {
protected:
    void SetUp() override {
        BatallonPrueba::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        PonerGrupos();
        CMapaLogico& mapa = mundo.DarMapa();
        for (int z = 21; z < 40; z++) {
            for (int x = 20; x < 40; x++) {
                mapa.PonerCasilla(z, x, TCasillaLogica{{FLAG_INTERIOR_FORTALEZA, 0}});
            }
        }
        fortaleza = new CFortaleza;
        fortaleza->Init(&mapa, 0, CrearVector2D(20, 20), CrearVector2D(40, 40));
        ASSERT_EQ(mapa.DarFortalezas().Insertar(fortaleza, -1), 0);
        Seccion(1, 20, 20, 28, 21, MURALLA_NORMAL);
        Seccion(2, 28, 20, 32, 21, MURALLA_PUERTA);
        Seccion(3, 32, 20, 40, 21, MURALLA_NORMAL);
        Seccion(4, 20, 39, 40, 40, MURALLA_NORMAL);
        puerta = std::make_unique<CPuerta>();
        puerta->PonerPosicion3D(CrearVector3(30.0f, 0.0f, 20.5f));
        puerta->PonerAngulo(-std::numbers::pi_v<float> / 2.0f);
        puerta->PonerVida(100);
        ASSERT_EQ(fortaleza->AnyadirPuerta(puerta.get()), 0);
        tejado = std::make_unique<CTejado>();
        tejado->PonerPosicion3D(CrearVector3(36.0f, 0.0f, 20.5f));
        tejado->PonerAngulo(-std::numbers::pi_v<float> / 2.0f);
        tejado->PonerVida(100);
        ASSERT_EQ(fortaleza->AnyadirTejado(tejado.get()), 0);
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
        tactica = std::make_unique<CTacticaDefensaFortaleza>();
        ASSERT_EQ(tactica->Init(cerebro, 0), 0);
    }
    void TearDown() override {
        tactica.reset();
        BatallonPrueba::TearDown();
    }

    // A section over the box with one joint along its middle in x.
    void Seccion(int32_t id, float x0, float z0, float x1, float z1, int32_t tipo) {
        CMuralla* muralla =
            prueba::SeccionMuralla(fortaleza, &mundo.DarMapa(), id, x0, z0, x1, z1, tipo);
        const float z = (z0 + z1) / 2.0f;
        (void)prueba::UnionMuralla(muralla, CrearVector2D(x0, z), CrearVector2D(x1, z));
    }

    void PonerGrupos() {
        CDefTipoTropa* tipos = cerebro->DarDefTipoTropa();
        const struct {
            const char* grupo;
            const char* unidad;
        } kGrupos[] = {{"FORT_MELEE", "LEGIONARIO"},
                       {"FORT_PIQUEROS", "VELITE"},
                       {"FORT_DISTANCIA", "SAGITARIO"},
                       {"FORT_CABALLERIA", "EQUITE"}};
        for (const auto& entrada : kGrupos) {
            CGrupoTipoTropa* grupo = tipos->BuscarGrupo(entrada.grupo);
            if (!grupo) {
                grupo = CrearDefinicion<CGrupoTipoTropa>();
                ASSERT_NE(grupo, nullptr);
                std::snprintf(grupo->nombre, sizeof grupo->nombre, "%s", entrada.grupo);
                ASSERT_EQ(tipos->AnyadirGrupo(grupo), 0);
            }
            auto* unidad = CrearDefinicion<TUnidadTipoTropa>();
            ASSERT_NE(unidad, nullptr);
            unidad->unidad = BuscarDefUnidad(entrada.unidad);
            unidad->cantidad = 100;
            unidad->grupo = grupo;
            ASSERT_NE(unidad->unidad, nullptr) << entrada.unidad;
            grupo->unidades.AnyadirAlFinal(unidad);
        }
    }

    // A troop of Roma's given to the defence.
    CTropa* Defensor(const char* tipo, float x, float z, int32_t n = 8,
                     const char* formacion = nullptr) {
        CTropa* tropa = Tropa(roma, tipo, x, z, n, formacion);
        if (tropa) {
            tactica->AddTropa(tropa->DarHandle(), nullptr);
        }
        return tropa;
    }
    CTropa* Ariete(float x, float z) {
        return Tropa(germania, "ARIETE", x, z, 4, "DOTACION_ARIETE");
    }

    // Started, then stepped alone (no world step) until the phase is the one given.
    bool HastaFase(int32_t fase, int maxTicks) {
        for (int i = 0; i < maxTicks && tactica->DarFase() != fase; i++) {
            tactica->Update();
        }
        return tactica->DarFase() == fase;
    }

    CFortaleza* fortaleza = nullptr;
    std::unique_ptr<CPuerta> puerta;
    std::unique_ptr<CTejado> tejado;
    std::unique_ptr<CTacticaDefensaFortaleza> tactica;
};
