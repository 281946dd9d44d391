#pragma once
// What the tests of the bodies by kind share: a world with one troop, unit types by base name
// whose soldiers get their bodies from the factory, one catalogue model that has every animation
// of the table (each as long as kDuracionGesto), and the steps their scripts are made of.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/Archivo.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefModelo.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/movement/ServiciosCuerpoPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace prueba {

// Every gesture of the test model lasts this long: it ends in the seventh tick after its start.
constexpr int32_t kDuracionGesto = 396;
constexpr int kTicksGesto = kDuracionGesto / CCuerpo::kDuracionTick + 1;

template <class T>
struct TCasoCuerpo;

class CuerposTest : public ::testing::Test {
public:
    void SetUp() override {
        PonerSemillaAleatorio(77);
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 20, 20), 0);
        ModeloCompleto("todo");
        civilizacion = new CCivilizacion;
        civilizacion->PonerIndice(0);
        ASSERT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        NuevaTropa();
    }
    // The troop of the soldiers made from now on.
    void NuevaTropa() {
        tropa = new CTropa;
        ASSERT_EQ(tropa->Init(&mundo), 0);
        ASSERT_EQ(tropa->CrearSubobjetos(), 0);
        ASSERT_TRUE(civilizacion->AnyadirTropa(tropa));
    }
    void TearDown() override {
        mundo.PonerEscenarioVisual(nullptr);
        mundo.Descargar();
        LiberarDefiniciones();
        std::remove(ruta.c_str());
    }

    // A catalogue model with every animation of the table.
    static void ModeloCompleto(const char* nombre) {
        auto* modelo = CrearDefinicion<TDefModelo>();
        std::strncpy(modelo->nombre, nombre, sizeof modelo->nombre - 1);
        (void)modelo->animaciones.Init(0, kPasoVectorDinamico);
        (void)modelo->objetos.Init(0, kPasoVectorDinamico);
        for (int32_t i = 0; i < kNumAnimacionesCuerpo; i++) {
            if (BuscarAnimacionCuerpo(DarNombreAnimacionCuerpo(i)) != i) {
                continue;  // a second copy of a name
            }
            TAnimacionDefModelo a;
            std::strncpy(a.nombre, DarNombreAnimacionCuerpo(i), sizeof a.nombre - 1);
            a.duracion = kDuracionGesto;
            (void)modelo->animaciones.Insertar(a, -1);
        }
        TObjetoDefModelo objeto;
        std::strcpy(objeto.nombre, "cuerpo");
        objeto.texturas = 1;
        (void)modelo->objetos.Insertar(objeto, -1);
        DarListaDefModelos()->Anyadir(modelo);
    }
    // The unit type of that name (the base's own name by default) and base, made on first use.
    static TDefUnidad* Tipo(const char* base, const char* nombre = nullptr) {
        nombre = nombre ? nombre : base;
        if (TDefUnidad* existente = BuscarDefUnidad(nombre)) {
            return existente;
        }
        auto* nueva = CrearDefinicion<TDefUnidad>();
        std::snprintf(nueva->tipo, sizeof nueva->tipo, "%s", nombre);
        std::strcpy(nueva->motor, "todo");
        nueva->base = InternarNombre(base);
        nueva->vida = 10;
        nueva->idSombra = 3;
        DarListaDefUnidades()->Anyadir(nueva);
        return nueva;
    }
    // A soldier of the troop whose body the factory chose by its base (of the type of that name,
    // the base's own by default).
    CUnidad* Soldado(const char* base, float x = 5.5f, float z = 5.5f,
                     const char* nombre = nullptr) {
        nombre = Tipo(base, nombre)->tipo;
        auto* unidad = new CUnidad;
        EXPECT_EQ(unidad->Init(nombre, CrearVector3(x, 0.0f, z), 0.0f, &mundo), 0);
        EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        unidad->PonerVisible(true);
        return unidad;
    }
    template <class T>
    T* Cuerpo(CUnidad* unidad) {
        auto* cuerpo = dynamic_cast<T*>(unidad->DarCuerpo());
        EXPECT_NE(cuerpo, nullptr) << unidad->DarDefUnidad()->tipo;
        return cuerpo;
    }
    template <class T>
    T* Cuerpo(const char* base) {
        return Cuerpo<T>(Soldado(base));
    }

    // Ticks the body until its state is that one; the ticks taken, or -1 after 200.
    static int Hasta(CCuerpoUnidad* cuerpo, int32_t estado) {
        for (int ticks = 1; ticks <= 200; ticks++) {
            cuerpo->Actualizar();
            if (cuerpo->DarEstado() == estado) {
                return ticks;
            }
        }
        return -1;
    }
    // Ticks the body until nothing is watched any more (the wait and the watched gesture are
    // over); the ticks taken, or -1 after 200.
    static int HastaQuieto(CCuerpoUnidad* cuerpo) {
        for (int ticks = 1; ticks <= 200; ticks++) {
            cuerpo->Actualizar();
            if (!(cuerpo->DarFlags() & FLAG_CUERPO_SECUENCIA)) {
                return ticks;
            }
        }
        return -1;
    }
    static void Pasos(CCuerpoUnidad* cuerpo, int ticks) {
        for (int tick = 0; tick < ticks; tick++) {
            cuerpo->Actualizar();
        }
    }
    // A seed under which the next draw over the limit gives that value.
    static void SemillaConTirada(int32_t limite, int32_t valor) {
        for (uint32_t semilla = 1; semilla < 5000000; semilla++) {
            PonerSemillaAleatorio(semilla);
            if (AleatorioEntero(limite) == valor) {
                PonerSemillaAleatorio(semilla);
                return;
            }
        }
        FAIL() << "no seed draws " << valor << " over " << limite;
    }
    static void PonerFlagsComportamiento(CUnidad* unidad, uint32_t bits) {
        unidad->DarComportamiento()->PonerFlags(unidad->DarComportamiento()->DarFlags() | bits);
    }
    static uint32_t FlagsComportamiento(const CUnidad* unidad) {
        return unidad->DarComportamiento()->DarFlags();
    }

    // Saves the body, or loads it into a fresh body of the soldier's.
    int Pasar(CCuerpoUnidad* cuerpo, CUnidad* unidad, bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerUnidad(unidad);
        contexto.PonerEscenarioVisual(mundo.DarEscenarioVisual());
        return prueba::PasarObjeto(ruta, escribir, cuerpo, &contexto);
    }

    // Runs each row on a new soldier of the base, its troop's flags as a new troop has them.
    template <class T>
    void Comprobar(const char* base, const std::vector<TCasoCuerpo<T>>& casos) {
        for (const TCasoCuerpo<T>& c : casos) {
            SCOPED_TRACE(c.nombre);
            tropa->PonerFlags(kFlagsTropaNueva);
            CUnidad* unidad = Soldado(base);
            T* cuerpo = Cuerpo<T>(unidad);
            if (!cuerpo) {
                continue;
            }
            c.guion(unidad, cuerpo);
            EXPECT_EQ(cuerpo->DarEstado(), c.estado);
            EXPECT_EQ(cuerpo->DarEstadoPendiente(), c.pendiente);
            EXPECT_EQ(cuerpo->DarAnimacionActual(), c.animacion);
        }
    }

    // Declared first: the soldiers' bodies let their graphic objects go in it.
    CEscenarioRegistro registro;
    CMundo mundo;
    CCivilizacion* civilizacion = nullptr;
    CTropa* tropa = nullptr;
    std::string ruta = RutaTemporal("cuerpos", "cuerpo.sav");
};

// One row of a class's table: a short script of requests on a new soldier's body, and what the
// body shows at its end. The script may check more (soldier flags, behaviour events) itself.
template <class T>
struct TCasoCuerpo {
    const char* nombre;
    std::function<void(CUnidad*, T*)> guion;
    int32_t estado;
    int32_t pendiente;
    int32_t animacion;
};

}  // namespace prueba
