#pragma once
// What the world's tests share: game objects that write what the world asks of them into the
// services' journal, and a world with recording services plugged in.
#include <string>

#include <gtest/gtest.h>

#include "map/ZonaPradera.h"
#include "movement/Proyectil.h"
#include "structures/Estructura.h"
#include "tests/map/MapaAscii.h"
#include "tests/world/ServiciosPrueba.h"
#include "tests/orders/SemillaPartida.h"
#include "troops/Civilizacion.h"
#include "troops/CondicionEnte.h"
#include "troops/Critter.h"
#include "troops/Tropa.h"
#include "world/IGestorSonidosJuego.h"
#include "world/Mundo.h"

// A structure that notes its steps and its end under its label.
class CEstructuraGrabadora : public CEstructura {
public:
    CEstructuraGrabadora(TDiario* nuevo, std::string nuevaEtiqueta)
        : diario(nuevo), etiqueta(std::move(nuevaEtiqueta)) {}
    ~CEstructuraGrabadora() override { Anotar(diario, etiqueta + ".fin"); }
    void Actualizar() override { Anotar(diario, etiqueta); }
    void ActualizarInterpolado(float, float) override { Anotar(diario, etiqueta + ".frame"); }

    TDiario* diario = nullptr;
    std::string etiqueta;
};

class CTropaGrabadora : public CTropa {
public:
    explicit CTropaGrabadora(TDiario* nuevo) : diario(nuevo) {}
    void Actualizar() override { Anotar(diario, "tropa"); }
    void ActualizarVisibilidad(const CMapaVisibilidad* mapa, bool verTodo, bool) override {
        mapaVisto = mapa;
        vioTodo = verTodo;
        Anotar(diario, "tropa.visibilidad");
    }
    void ActualizarPresentacion() override { Anotar(diario, "tropa.presentacion"); }
    void ActualizarInterpolado(float, float) override { Anotar(diario, "tropa.frame"); }

    TDiario* diario = nullptr;
    const CMapaVisibilidad* mapaVisto = nullptr;
    bool vioTodo = false;
};

// A soldier or critter that notes its steps and its end; it finishes dying after a set number of
// reduced steps.
template <class T>
class CUnidadGrabadoraDe : public T {
public:
    CUnidadGrabadoraDe(TDiario* nuevo, std::string nuevaEtiqueta)
        : diario(nuevo), etiqueta(std::move(nuevaEtiqueta)) {}
    ~CUnidadGrabadoraDe() override { Anotar(diario, etiqueta + ".fin"); }
    void Actualizar() override { Anotar(diario, etiqueta); }
    void ActualizarVisibilidad(const CMapaVisibilidad*, bool, bool) override {
        Anotar(diario, etiqueta + ".visibilidad");
    }
    void ActualizarMoribundo() override {
        Anotar(diario, etiqueta + ".moribundo");
        if (--pasosMuerte == 0) {
            this->PonerFlags(this->DarFlags() | FLAG_UNIDAD_MUERTE_TERMINADA);
        }
    }

    TDiario* diario = nullptr;
    std::string etiqueta;
    int pasosMuerte = 1;
};
using CUnidadGrabadora = CUnidadGrabadoraDe<CUnidad>;
using CCritterGrabador = CUnidadGrabadoraDe<CCritter>;

// A projectile whose step sets the state it was given; it notes its steps and its end.
class CProyectilGrabador : public CProyectil {
public:
    CProyectilGrabador(TDiario* nuevo, bool* nuevoDestruido = nullptr)
        : diario(nuevo), destruido(nuevoDestruido) {}
    using CProyectil::PonerIdObjetivo;
    // Filed in the world's projectile table with the definition, shot by the troop.
    int Init(CMundo* mundo, const TDefProyectil* definicion, int32_t idTropa) {
        PonerDefinicion(definicion);
        PonerTirador(-1, idTropa);
        return RegistrarSinVuelo(mundo);
    }
    ~CProyectilGrabador() override {
        Anotar(diario, "proyectil.fin");
        if (destruido) {
            *destruido = true;
        }
    }
    void Actualizar() override {
        Anotar(diario, "proyectil");
        PonerFlags(siguienteEstado);
    }

    TDiario* diario = nullptr;
    bool* destruido = nullptr;
    uint32_t siguienteEstado = 0;
};

class CPraderaGrabadora : public CZonaPradera {
public:
    explicit CPraderaGrabadora(TDiario* nuevo) : diario(nuevo) {}
    void Actualizar() override { Anotar(diario, "pradera"); }

    TDiario* diario = nullptr;
};

// A start order that notes the troop it reaches.
class COrdenInicialGrabadora : public CCondicionEnte {
public:
    explicit COrdenInicialGrabadora(TDiario* nuevo) : diario(nuevo) {}

protected:
    void AplicarATropa(CTropa* tropa, CMundo*) override {
        Anotar(diario, "orden " + std::to_string(tropa->DarHandle()));
    }

private:
    TDiario* diario = nullptr;
};

// A world with every service faked and journaled, reset for a mission.
class MundoPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::SembrarPartida();
        for (auto* servicio : {&escenario.diario, &modo.diario, &dispositivo.diario,
                               &sonidos.diario}) {
            *servicio = &diario;
        }
        mundo.PonerEscenarioVisual(&escenario);
        mundo.PonerModoJuego(&modo);
        mundo.PonerDispositivoRender(&dispositivo);
        mundo.PonerConfiguracion(&configuracion);
        PonerServicioSonidosJuego(&sonidos);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        diario.clear();
    }
    void TearDown() override {
        mundo.Descargar();
        PonerServicioSonidosJuego(nullptr);
    }

    // A civilization of the world with that index, the local player's when asked.
    CCivilizacion* NuevaCivilizacion(int32_t indice, const char* nombre, bool local = false) {
        auto* civilizacion = new CCivilizacion;
        civilizacion->PonerIndice(indice);
        civilizacion->PonerNombre(nombre);
        civilizacion->PonerLocal(local);
        EXPECT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        return civilizacion;
    }
    template <class T = CTropaGrabadora>
    T* NuevaTropa(CCivilizacion* civilizacion, TVector2D punto) {
        T* tropa = new T(&diario);
        EXPECT_EQ(tropa->Init(&mundo), 0);
        tropa->PonerPosicion3D(CrearVector3(punto.x, 0.0f, punto.z));
        EXPECT_TRUE(civilizacion->AnyadirTropa(tropa));
        return tropa;
    }
    // A structure listed in the world's structure ids.
    CEstructuraGrabadora* NuevaEstructura(const std::string& etiqueta, TVector2D punto = {}) {
        auto* estructura = new CEstructuraGrabadora(&diario, etiqueta);
        EXPECT_EQ(estructura->Init(&mundo), 0);
        estructura->PonerPosicion3D(CrearVector3(punto.x, 0.0f, punto.z));
        EXPECT_EQ(mundo.DarIdsEstructuras().Insertar(estructura->DarHandle(), -1), 0);
        return estructura;
    }
    // A projectile filed in the index and flying.
    CProyectilGrabador* NuevoProyectil(const TDefProyectil* definicion, int32_t idObjetivo,
                                       uint32_t estado, bool* destruido = nullptr) {
        auto* proyectil = new CProyectilGrabador(&diario, destruido);
        EXPECT_EQ(proyectil->Init(&mundo, definicion, -1), 0);
        proyectil->PonerIdObjetivo(idObjetivo);
        proyectil->siguienteEstado = estado;
        mundo.AnyadirProyectil(proyectil);
        return proyectil;
    }
    CCritterGrabador* NuevoCritter(const std::string& etiqueta, int32_t vida = 10) {
        auto* critter = new CCritterGrabador(&diario, etiqueta);
        EXPECT_EQ(critter->Init(&mundo), 0);
        critter->PonerVidaInicial(vida);
        EXPECT_TRUE(mundo.DarCritters().Anyadir(critter));
        return critter;
    }
    // The journal's entries that start with the prefix, in order.
    std::vector<std::string> Filtrar(const std::string& prefijo) const {
        std::vector<std::string> elegidas;
        for (const std::string& entrada : diario) {
            if (entrada.rfind(prefijo, 0) == 0) {
                elegidas.push_back(entrada);
            }
        }
        return elegidas;
    }

    TDiario diario;
    CEscenarioVisualPrueba escenario;
    CModoJuegoPrueba modo;
    CDispositivoPrueba dispositivo;
    CConfiguracionPrueba configuracion;
    CSonidosPrueba sonidos;
    CMundo mundo;
};
