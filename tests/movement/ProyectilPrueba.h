/*
 * Sets up the world in which the projectile tests launch, fly and inspect their shots. SetUp joins
 * a recording scene to the world, fills the catalogues and prepares the bow and its shooter; Nuevo
 * and Disparar then launch from them, and Volar steps the result. What a projectile does to the
 * scene lands in the effect manager's maps, keyed by effect id, and in the scene's list of net
 * entities, where the tests read it. The bow finds its projectile by the name in its ammunition
 * field, so a test that wants another kind changes that name before launching. Projectiles belong
 * to the fixture and are freed before the world is torn down.
 */
#pragma once
// A small world for the projectile tests: the behaviours' 30 x 30 world with a height grid, a
// recording visual world with its effect manager and net entities, projectile definitions of
// each kind over one catalogue model, a bow and a soldier to shoot it.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefProyectil.h"
#include "defs/DefUnidad.h"
#include "movement/MovimientoProyectil.h"
#include "movement/Proyectil.h"
#include "orders/Aleatorio.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/combat/MundoComportamientos.h"
#include "tests/movement/ModeloPrueba.h"
#include "tests/movement/ServiciosCuerpoPrueba.h"
#include "world/IEntidadGraficaRed.h"

namespace prueba {

// An effect manager that also keeps each effect's blocks, places, shown flags and starts.
class CGestorEfectosProyectil : public CGestorEfectosRegistro {
public:
    TManejadorEfecto LanzarEfectoPrioridad(int32_t tipo, const TVector3& punto, int32_t valor,
                                           int32_t prioridad) override {
        // The base recorder makes the handle; this list adds the effect types in launch order, so
        // its last entry is the latest launch.
        const TManejadorEfecto efecto =
            CGestorEfectosRegistro::LanzarEfectoPrioridad(tipo, punto, valor, prioridad);
        lanzados.push_back(tipo);
        return efecto;
    }
    void ConfigurarEfecto(const TManejadorEfecto& efecto, int bloque,
                          const TParametrosEfecto& parametros) override {
        // The effect is sized to end at this block, so blocks must come in ascending order:
        // configuring 0 and then 1 leaves two, while going back to 0 would drop block 1.
        bloques[efecto.id].resize(bloque + 1);
        bloques[efecto.id][bloque].assign(parametros.valores,
                                          parametros.valores + parametros.numero);
    }
    void ColocarEfecto(const TManejadorEfecto& efecto, const TVector3& punto) override {
        lugares[efecto.id] = punto;
    }
    // Shares its map with ColocarEfecto, so the last of the two calls decides the recorded place.
    void PonerPuntoInicioEfecto(const TManejadorEfecto& efecto, const TVector3& punto) override {
        lugares[efecto.id] = punto;
    }
    void MostrarEfecto(const TManejadorEfecto& efecto, bool mostrado) override {
        mostrados[efecto.id] = mostrado;
    }
    // The effect ends by itself, as a played-out one does.
    void Terminar(int32_t id) { vivos.erase(id); }

    std::vector<int32_t> lanzados;
    // Indexed by effect id, then block, then value.
    std::map<int32_t, std::vector<std::vector<float>>> bloques;
    std::map<int32_t, TVector3> lugares;
    std::map<int32_t, bool> mostrados;
};

// Keeps what the projectile tells its net entity, so that a test can compare it with the thrower
// and the caught troop.
class CRedRegistro : public IEntidadGraficaRed {
public:
    int Init(const TVector3& punto, float nuevaOrientacion, float nuevoAncho,
             float nuevoFondo) override {
        inicio = punto;
        orientacion = nuevaOrientacion;
        ancho = nuevoAncho;
        fondo = nuevoFondo;
        return 0;
    }
    void Registrar() override { registrada = true; }
    void PonerMostrada(bool nuevo) override { mostrada = nuevo; }
    void PonerPosicionProyectil(const TVector3& posicion) override { proyectil = posicion; }
    void PonerTropa(const TVector3&, const TVector3* soldados, int numero, float, float,
                    float) override {
        // The positions are copied, so the record outlives the caller's array; each call replaces
        // the earlier ones.
        posicionesSoldados.assign(soldados, soldados + numero);
    }
    float DarOrientacion() const override { return orientacion; }
    float DarAncho() const override { return ancho; }
    float DarFondo() const override { return fondo; }

    TVector3 inicio;
    TVector3 proyectil;
    float orientacion = 0.0f;
    float ancho = 0.0f;
    float fondo = 0.0f;
    bool registrada = false;
    bool mostrada = false;
    std::vector<TVector3> posicionesSoldados;
};

class CEscenarioProyectil : public CEscenarioRegistro {
public:
    IGestorEfectos* DarGestorEfectos() override { return &gestor; }
    IEntidadGraficaRed* CrearEntidadGraficaRed() override {
        redes.push_back(std::make_unique<CRedRegistro>());
        return redes.back().get();
    }
    // Only counts. The entity stays in the list, so a test can still read it after its projectile
    // has let it go.
    void LiberarEntidadGraficaRed(IEntidadGraficaRed*) override { liberadas++; }

    CGestorEfectosProyectil gestor;
    std::vector<std::unique_ptr<CRedRegistro>> redes;
    int liberadas = 0;
};

}  // namespace prueba

class ProyectilPrueba : public MundoComportamientos {
protected:
    // The base goes first, since the world, the armies and the soldier's definition used below
    // come from it.
    void SetUp() override {
        MundoComportamientos::SetUp();
        ASSERT_EQ(mundo.DarAlturasTerreno().Init(30, 30), 0);
        mundo.PonerEscenarioVisual(&escenario);
        prueba::AnyadirModelo("flecha", {{"CARGAR", 198}, {"DISPARAR", 198}, {"VOLAR", 660}});
        flecha = Definicion("flecha", TIPO_FLECHA, TIPO_ACCION_DANYAR);
        red = Definicion("red", TIPO_RED, TIPO_ACCION_ATRAPAR);
        fuego = Definicion("fuego", TIPO_FLECHA_FUEGO, TIPO_ACCION_DANYAR);
        arco.tipo = TIPO_DISTANCIA;
        arco.rangoMax = 10.0f;
        std::strcpy(arco.municion, "flecha");
        soldado->velocidadProyectil = 1.0f;
        std::strcpy(armada.identificador, "CUADRO");
        tirador = Tropa(roma, 5.0f);
        ASSERT_NE(tirador, nullptr);
        arquero = Soldado(tirador);
    }
    // The projectiles go while the world and scene still stand. The scene is a member of this
    // class and is destroyed before the base's members, so the world must drop its pointer here.
    void TearDown() override {
        proyectiles.clear();
        MundoComportamientos::TearDown();
        mundo.PonerEscenarioVisual(nullptr);
    }
    static TDefProyectil* Definicion(const char* nombre, int32_t tipo, int32_t accion) {
        auto* definicion = CrearDefinicion<TDefProyectil>();
        std::strcpy(definicion->nombre, nombre);
        // The three kinds share the one model that SetUp adds, whatever their own name.
        std::strcpy(definicion->visual, "flecha");
        definicion->tipo = tipo;
        definicion->accion = accion;
        definicion->cantidadParticulas = 1.0f;
        DarListaDefProyectiles()->Anyadir(definicion);
        return definicion;
    }
    // A projectile of the bow shot by the soldier from the point, heading 0; freed by the
    // fixture.
    CProyectil* Nuevo(uint32_t opciones, const TVector3& inicio) {
        // The vector holds pointers, so it can grow without moving a projectile that a test
        // already refers to.
        proyectiles.push_back(std::make_unique<CProyectil>());
        CProyectil* proyectil = proyectiles.back().get();
        // A failed Init is reported but does not stop the test, and the projectile is still
        // returned.
        EXPECT_EQ(proyectil->Init(arquero, &arco, inicio, 0.0f, &mundo, opciones), 0);
        return proyectil;
    }
    // Aimed at the point and released.
    CProyectil* Disparar(uint32_t opciones, const TVector3& inicio, const TVector3& objetivo) {
        CProyectil* proyectil = Nuevo(opciones, inicio);
        proyectil->PonerPuntoObjetivo(objetivo);
        proyectil->Soltar();
        return proyectil;
    }
    // Steps until the state bit shows or the ticks run out; the ticks taken.
    static int Volar(CProyectil* proyectil, uint32_t hasta, int maximo = 200) {
        // A state bit that is already set gives 0 ticks. A result equal to the maximum can mean
        // that the bit did not show, so callers that care must check the flags.
        int ticks = 0;
        while ((proyectil->DarFlags() & hasta) == 0 && ticks < maximo) {
            proyectil->Actualizar();
            ticks++;
        }
        return ticks;
    }
    // How many draws the generator moved since the seed.
    static int Tiradas(uint32_t semilla) {
        // Steps the old seed forward until it equals the current one: 0 means nothing was drawn, 7
        // is the most it can report, and -1 means no match within that reach.
        for (int n = 0; n < 8; n++) {
            if (DarSemillaAleatorio() == semilla) {
                return n;
            }
            semilla = SiguienteSemillaAleatorio(semilla);
        }
        return -1;
    }

    prueba::CEscenarioProyectil escenario;
    TDefProyectil* flecha = nullptr;
    TDefProyectil* red = nullptr;
    TDefProyectil* fuego = nullptr;
    TDefArma arco;
    CTropa* tirador = nullptr;
    CUnidad* arquero = nullptr;
    std::vector<std::unique_ptr<CProyectil>> proyectiles;
};
