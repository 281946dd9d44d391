#pragma once
// A small world for the order controllers and actions: a 20 x 20 map, one civilization with one
// troop, and soldiers whose movement and body are recording fakes. The fake movement keeps the
// walks and turns it is asked for and takes the state they would start (moving, turning); a test
// makes it quiet again with Detener, as the real walk does when it arrives. The fake body keeps
// the names of the requests it gets and changes no soldier flag: a test sets the flags the body
// would set when its gestures end.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoUnidad.h"
#include "combat/ControlUnidad.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoUnidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "structures/Estructura.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/defs/DefinicionesPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/orders/SemillaPartida.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace prueba {

class CMovimientoPrueba : public CMovimientoUnidad {
public:
    bool MoverA(const TVector2D& punto, int32_t idMuralla) override {
        destinos.push_back(punto);
        murallas.push_back(idMuralla);
        if (!aceptar) {
            return false;
        }
        PonerEstado(1);
        return true;
    }
    void Girar(float orientacion) override {
        giros.push_back(orientacion);
        PonerEstado(2);
    }
    void Parar() override {
        paradas++;
        PonerEstado(0);
    }
    // The walk or turn in progress ends.
    void Detener() { PonerEstado(0); }

    bool aceptar = true;
    std::vector<TVector2D> destinos;
    std::vector<int32_t> murallas;
    std::vector<float> giros;
    int paradas = 0;
};

class CCuerpoPrueba : public CCuerpoUnidad {
public:
    CCuerpoPrueba() : CCuerpoUnidad(kCuerpoUnidad) {}

    void PonerReposo() override { Anotar("PonerReposo"); }
    void Agacharse() override { Anotar("Agacharse"); }
    void Levantarse() override { Anotar("Levantarse"); }
    void Ocultarse() override { Anotar("Ocultarse"); }
    void Descubrirse() override { Anotar("Descubrirse"); }
    void Enfundar() override { Anotar("Enfundar"); }
    void Desenfundar() override { Anotar("Desenfundar"); }
    void Cargar() override { Anotar("Cargar"); }
    void Descargar() override { Anotar("Descargar"); }
    void CogerEscala() override { Anotar("CogerEscala"); }
    void SoltarEscala() override { Anotar("SoltarEscala"); }
    void Construir() override { Anotar("Construir"); }
    void ReproducirPorNombre(const char* nombre, bool, bool, bool, bool) override {
        Anotar(std::string("Reproducir ") + nombre);
    }

    int Contar(const std::string& nombre) const {
        return static_cast<int>(std::count(peticiones.begin(), peticiones.end(), nombre));
    }

    std::vector<std::string> peticiones;

private:
    void Anotar(const std::string& nombre) { peticiones.push_back(nombre); }
};

// A soldier with its fakes.
struct TSoldado {
    CUnidad* unidad = nullptr;
    CMovimientoPrueba* movimiento = nullptr;
    CCuerpoPrueba* cuerpo = nullptr;

    CControlUnidad* Control() const { return unidad->DarControl(); }
    void PonerFlag(uint32_t flag, bool puesto) const {
        unidad->PonerFlags(puesto ? unidad->DarFlags() | flag : unidad->DarFlags() & ~flag);
    }
    void PonerCargada(bool cargada) const {
        CComportamientoUnidad* c = unidad->DarComportamiento();
        c->PonerFlags(cargada ? c->DarFlags() | FLAG_COMPORTAMIENTO_ARMA_CARGADA
                              : c->DarFlags() & ~FLAG_COMPORTAMIENTO_ARMA_CARGADA);
    }
};

constexpr int kLadoMundo = 20;

class MundoCombate : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::SembrarPartida();
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLadoMundo, kLadoMundo), 0);
        Definicion("LEGIONARIO", "INFANTERIA_PESADA", 120)->ritmoReparacion = 3;
        Definicion("CENTURION", "CENTURION", 300)->tipoEspecial = ESPECIAL_CENTURION;
        Definicion("ARIETE", "ARIETE", 500)->tipoEspecial = ESPECIAL_MAQUINA;
        civilizacion = new CCivilizacion;
        civilizacion->PonerIndice(0);
        ASSERT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        tropa = Tropa(10.0f, 10.0f);
    }
    void TearDown() override {
        estructuras.clear();
        mundo.Descargar();
        LiberarDefiniciones();
        std::remove(ruta.c_str());
    }

    static TDefUnidad* Definicion(const char* tipo, const char* base, int32_t vida) {
        return prueba::DefinicionUnidad(tipo, base, vida);
    }
    // A formation of the flags that the troop takes as its current one.
    void PonerFormacion(uint32_t flags) {
        formacion.flags = flags;
        tropa->PonerDefFormacion(&formacion);
    }
    CTropa* Tropa(float x, float z) {
        auto* nueva = new CTropa;
        EXPECT_EQ(nueva->Init(&mundo), 0);
        nueva->PonerPosicion3D(CrearVector3(x, 0.0f, z));
        EXPECT_TRUE(civilizacion->AnyadirTropa(nueva));
        return nueva;
    }
    // A soldier of the type at the point in the troop (or the other troop), with fakes.
    TSoldado Soldado(const char* tipo, float x, float z, CTropa* en = nullptr) {
        TSoldado s;
        s.unidad = new CUnidad;
        EXPECT_EQ(s.unidad->Init(tipo, CrearVector3(x, 0.0f, z), 0.0f, &mundo), 0);
        EXPECT_TRUE((en ? en : tropa)->AnyadirUnidad(s.unidad));
        s.movimiento = new CMovimientoPrueba;
        EXPECT_EQ(s.movimiento->Init(s.unidad), 0);
        s.unidad->PonerMovimiento(s.movimiento);
        s.cuerpo = new CCuerpoPrueba;
        s.unidad->PonerCuerpo(s.cuerpo);
        return s;
    }
    CEstructura* Estructura(float x, float z, TDefEstructura* definicion) {
        estructuras.push_back(std::make_unique<CEstructura>());
        CEstructura* estructura = estructuras.back().get();
        EXPECT_EQ(estructura->Init(&mundo), 0);
        estructura->PonerDefinicion(definicion);
        estructura->PonerPosicion3D(CrearVector3(x, 0.0f, z));
        return estructura;
    }
    void PonerTerreno(int x, int z, uint32_t terreno) {
        TCasillaLogica casilla;
        casilla.palabra[0] = PonerTipoTerreno(0, terreno);
        mundo.DarMapa().PonerCasilla(z, x, casilla);
    }
    // Saves (escribir) or loads the object through the test's file.
    template <class T>
    int Pasar(T* objeto, bool escribir, CUnidad* unidad = nullptr) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerUnidad(unidad);
        return prueba::PasarObjeto(ruta, escribir, objeto, &contexto);
    }
    TBytesArchivo Bytes() const { return prueba::Leer(ruta); }

    CMundo mundo;
    CCivilizacion* civilizacion = nullptr;
    CTropa* tropa = nullptr;
    CDefFormacion formacion;
    std::vector<std::unique_ptr<CEstructura>> estructuras;
    std::string ruta = RutaTemporal("combate", "control.sav");
};

}  // namespace prueba
