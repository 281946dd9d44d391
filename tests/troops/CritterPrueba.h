#pragma once
// What the critter tests share: a world of open ground with critter definitions of every kind,
// critters placed in its critter list, troops standing in its sectors, and a saved-block round
// trip.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "troops/Critter.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

class CritterPrueba : public ::testing::Test {
protected:
    static constexpr int kLado = 40;

    void SetUp() override {
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLado, kLado), 0);
        Definicion("CIERVO", "CIERVO");
        Definicion("ARDILLA", "ARDILLA");
        Definicion("ALDEANO", "ALDEANO");
        Definicion("CIERVO_MIEDOSO", "CIERVO_MIEDOSO");
        Definicion("GORRION", "PAJARO", FLAG_CRITTER | FLAG_VOLADORA);
        Definicion("PECES", "PECES");
        Definicion("LOBO", "LOBO");
        (void)PonerSemillaAleatorio(7);
    }
    void TearDown() override {
        QuitarTropas();
        mundo.Descargar();
        LiberarDefiniciones();
        std::remove(ruta.c_str());
    }
    void QuitarTropas() {
        for (CTropa* tropa : tropas) {
            mundo.DarMapa().QuitarTropaDeSector(tropa->DarHandle(), tropa->DarPosicion2D());
            tropa->End();
            delete tropa;
        }
        tropas.clear();
    }
    // An empty world again, with the same definitions.
    void VaciarMundo() {
        QuitarTropas();
        mundo.Descargar();
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLado, kLado), 0);
    }

    static TDefUnidad* Definicion(const char* tipo, const char* base,
                                  uint32_t flags = FLAG_CRITTER, float velocidad = 0.4f) {
        auto* definicion = CrearDefinicion<TDefUnidad>();
        std::strcpy(definicion->tipo, tipo);
        definicion->base = InternarNombre(base);
        definicion->vida = 40;
        definicion->flags = flags;
        definicion->velocidad = velocidad;
        definicion->velocidadGiro = 0.5f;
        DarListaDefUnidades()->Anyadir(definicion);
        return definicion;
    }
    // A critter of the type at the point, in the world's critter list.
    CCritter* Critter(const char* tipo, float x, float z, float angulo = 0.0f) {
        auto* critter = new CCritter;
        EXPECT_EQ(critter->Init(tipo, CrearVector3(x, 0.0f, z), angulo, &mundo), 0) << tipo;
        (void)mundo.DarCritters().Anyadir(critter);
        return critter;
    }
    // A troop standing at the point, registered in its sector.
    CTropa* Tropa(float x, float z) {
        auto* tropa = new CTropa;
        EXPECT_EQ(tropa->Init(&mundo), 0);
        tropa->PonerPosicion3D(CrearVector3(x, 0.0f, z));
        mundo.DarMapa().AnyadirTropaASector(tropa->DarHandle(), tropa->DarPosicion2D());
        tropas.push_back(tropa);
        return tropa;
    }
    void MoverTropa(CTropa* tropa, float x, float z) {
        const TVector2D antes = tropa->DarPosicion2D();
        tropa->PonerPosicion3D(CrearVector3(x, 0.0f, z));
        mundo.DarMapa().MoverTropaDeSector(tropa->DarHandle(), antes, tropa->DarPosicion2D());
    }
    void PonerTerreno(int x, int z, uint32_t terreno) {
        TCasillaLogica casilla;
        casilla.palabra[0] = PonerTipoTerreno(0, terreno);
        mundo.DarMapa().PonerCasilla(z, x, casilla);
    }
    // Every critter of the world steps once.
    void Paso() {
        for (auto* nodo = mundo.DarCritters().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (nodo->elemento->DarVida() > 0) {
                nodo->elemento->Actualizar();
            }
        }
    }
    void Pasos(int numero) {
        for (int i = 0; i < numero; i++) {
            Paso();
        }
    }
    // The saved block of the object, with the world and the soldier in the context.
    template <class T>
    int Pasar(T* objeto, bool escribir, CUnidad* unidad = nullptr) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerUnidad(unidad);
        return prueba::PasarObjeto(ruta, escribir, objeto, &contexto);
    }

    CMundo mundo;
    std::vector<CTropa*> tropas;
    std::string ruta = prueba::RutaTemporal("critter", "critter.sav");
};
