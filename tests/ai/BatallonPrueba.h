#pragma once
// The world the tests of the AI troop groups share: a 64 x 64 map of plain ground on the sample
// data tree's definitions, with its path and group planners and the mission AI data (troop types
// and sector grid); the hostile sides Roma (Romanos, a computer player with a defensive strategy
// and its brain) and Germania (Barbaros, human). Troops are placed by unit type, seen by both
// players; groups are made on Roma's brain; ticks step the world and then the groups, as the
// game steps its AI after the world.
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/RegistroRutas.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "ai/tactics/Tactica.h"
#include "base/SistemaFicheros.h"
#include "defs/Definiciones.h"
#include "orders/Aleatorio.h"
#include "tests/CarpetasPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/defs/AyudaDefiniciones.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

class BatallonPrueba : public ::testing::Test {
protected:
    static constexpr int kLado = 64;
    static constexpr uint32_t kSemilla = 4120;

    void SetUp() override {
        InstalarEscritorio(&escritorio);
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz ? raiz : "";
        definiciones = std::make_unique<CDefinicionesMuestra>();
        // The strategy's attitude and the AI data read the sample tree too.
        PonerRaizDatos(VARNHOLT_DATA);
        PonerSemillaAleatorio(kSemilla);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLado, kLado), 0);
        mundo.PonerModoJuego(&modo);
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
        auto* datos = new CDatosIAMision;
        ASSERT_EQ(datos->Init(&mundo, ""), 0);
        mundo.PonerDatosIA(datos);
        roma = Civilizacion("Roma", "Romanos", 0);
        germania = Civilizacion("Germania", "Barbaros", 1);
        ASSERT_NE(roma, nullptr);
        ASSERT_NE(germania, nullptr);
        auto* estrategia = new CEstrategiaDefensiva;
        ASSERT_EQ(estrategia->Init(&mundo), 0);
        roma->PonerEstrategia(estrategia, 1);
        estrategia->IniciarCerebro();
        cerebro = estrategia->DarCerebro();
        ASSERT_NE(cerebro, nullptr);
        ASSERT_NE(cerebro->DarDefTipoTropa(), nullptr);
    }
    void TearDown() override {
        grupos.clear();
        mundo.Descargar();
        definiciones.reset();
        PonerRaizDatos(raizAnterior.c_str());
        InstalarEscritorio(nullptr);
    }

    CCivilizacion* Civilizacion(const char* nombre, const char* raza, int32_t jugador) {
        CCivilizacion* civilizacion = mundo.CrearCivilizacion(nombre, raza, jugador, "HUMANA");
        if (civilizacion) {
            civilizacion->PonerJugador(jugador);
        }
        return civilizacion;
    }

    // n soldiers of the unit type at (x, z) in the formation (the type's "_DEFAULT" one when
    // null), standing formed and idle, seen by every player.
    CTropa* Tropa(CCivilizacion* civilizacion, const char* tipo, float x, float z, int32_t n = 8,
                  const char* formacion = nullptr) {
        const std::string nombreFormacion =
            formacion ? std::string(formacion) : std::string(tipo) + "_DEFAULT";
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, z), n, tipo,
                                         nombreFormacion.c_str(), false);
        EXPECT_NE(tropa, nullptr) << tipo;
        if (!tropa) {
            return nullptr;
        }
        tropa->DarControl().PonerSubestado(SUBESTADO_QUIETO);
        tropa->PonerMascaraVisibilidad(0xFFFF);
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->PonerMascaraVisibilidad(0xFFFF);
        }
        return tropa;
    }
    // Legionaries of Roma and axemen of Germania, the groups' usual melee troops.
    CTropa* Romana(float x, float z, int32_t n = 8) { return Tropa(roma, "LEGIONARIO", x, z, n); }
    CTropa* Germana(float x, float z, int32_t n = 8) {
        return Tropa(germania, "HACHERO_GERMANO", x, z, n);
    }

    // A new group of Roma's brain holding the troops, in order; the fixture owns it.
    CBatallon* Grupo(std::initializer_list<CTropa*> tropas) {
        grupos.push_back(std::make_unique<CBatallon>());
        CBatallon* grupo = grupos.back().get();
        EXPECT_EQ(grupo->Init(&mundo, cerebro, roma), 0);
        for (CTropa* tropa : tropas) {
            if (tropa) {
                grupo->AnyadirTropa(tropa->DarHandle());
            }
        }
        return grupo;
    }

    // A route of the world's bank with the id, mode and name through the points, each a walked
    // node.
    CRuta* RutaMision(int32_t id, const std::vector<TVector2D>& puntos,
                      TModoRuta modo = RUTA_NORMAL, const char* nombre = nullptr) {
        CRegistroRutas* registro = mundo.DarRegistroRutas();
        EXPECT_NE(registro, nullptr);
        CRuta* nueva = registro ? registro->NuevaRuta() : nullptr;
        if (!nueva) {
            return nullptr;
        }
        nueva->PonerId(id);
        nueva->PonerModo(modo);
        if (nombre) {
            EXPECT_EQ(nueva->PonerNombre(nombre), 0);
        }
        int32_t i = 0;
        for (const TVector2D& punto : puntos) {
            EXPECT_EQ(nueva->AnyadirNodo(TNodoRuta{i, kTipoNodoGoto, i, punto, 0}), 0);
            i++;
        }
        nueva->PonerNumNodos(i);
        registro->PonerNumRutasLeidas(registro->DarNumRutas());
        return nueva;
    }

    // n ticks: the world steps, then each of the fixture's groups.
    void Avanzar(int n) {
        for (int i = 0; i < n; i++) {
            mundo.Actualizar();
            for (const auto& grupo : grupos) {
                grupo->Update();
            }
        }
    }
    // Steps until the condition holds or the bound runs out; whether it held.
    template <class Condicion>
    bool AvanzarHasta(Condicion condicion, int maxTicks) {
        for (int i = 0; i < maxTicks; i++) {
            if (condicion()) {
                return true;
            }
            Avanzar(1);
        }
        return condicion();
    }

    // n ticks of a tactic the test drives alone: the world steps, then the tactic.
    void Pasos(CTactica* tactica, int n) {
        for (int i = 0; i < n; i++) {
            mundo.Actualizar();
            tactica->Update();
        }
    }
    template <class Condicion>
    bool PasosHasta(CTactica* tactica, Condicion condicion, int maxTicks) {
        for (int i = 0; i < maxTicks && !condicion(); i++) {
            Pasos(tactica, 1);
        }
        return condicion();
    }

    // The record of a group or a tactic as a saved game holds it, passed through the file at
    // `ruta`; the load reads the bytes given.
    template <class T>
    prueba::TBytesArchivo GuardarRegistro(T* objeto, const std::string& ruta) {
        EXPECT_EQ(PasarRegistro(objeto, ruta, true), 0);
        return prueba::Leer(ruta);
    }
    template <class T>
    int CargarRegistro(T* objeto, const std::string& ruta, const prueba::TBytesArchivo& bytes) {
        prueba::Escribir(ruta, bytes);
        return PasarRegistro(objeto, ruta, false);
    }
    // Saved through the file at `ruta`, loaded into a fresh tactic of the same type and saved
    // again: the same bytes. The file is removed.
    void ComprobarIdaYVueltaTactica(CTactica* tactica, const std::string& ruta) {
        const prueba::TBytesArchivo bytes = GuardarRegistro(tactica, ruta);
        ASSERT_GT(bytes.size(), 20u);
        std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(tactica->GetTipo()));
        ASSERT_NE(leida, nullptr);
        EXPECT_STREQ(leida->GetName(), tactica->GetName());
        ASSERT_EQ(CargarRegistro(leida.get(), ruta, bytes), 0);
        EXPECT_TRUE(leida->EstaActiva());
        EXPECT_EQ(GuardarRegistro(leida.get(), ruta), bytes) << ruta;
        std::remove(ruta.c_str());
    }
    prueba::TBytesArchivo GuardarGrupo(CBatallon* grupo, const std::string& ruta) {
        return GuardarRegistro(grupo, ruta);
    }
    int CargarGrupo(CBatallon* grupo, const std::string& ruta, const prueba::TBytesArchivo& bytes) {
        return CargarRegistro(grupo, ruta, bytes);
    }

    // What a lock-step run must repeat: the world's saved block, the records `registros` adds
    // (the brain in the context) and the game generator's seed, written through the file at
    // `ruta` and read back.
    std::vector<uint8_t> Huella(
        const std::string& ruta,
        const std::function<int(CArchivo*, CContextoSerializacion*)>& registros) {
        const int resultado = prueba::Pasar(ruta, true, [&](CArchivo* archivo) {
            CContextoSerializacion contexto;
            int r = mundo.Serializar(archivo, &contexto);
            contexto.PonerCerebroIA(cerebro);
            r |= registros(archivo, &contexto);
            int32_t semilla = static_cast<int32_t>(DarSemillaAleatorio());
            return r | archivo->SerializarEntero32(&semilla);
        });
        EXPECT_EQ(resultado, 0);
        std::vector<uint8_t> bytes = prueba::Leer(ruta);
        std::remove(ruta.c_str());
        return bytes;
    }

    bool Existe(int32_t id) const { return mundo.DarTablaEntes().BuscarHandle(id) != nullptr; }

    std::vector<std::string> mensajes;
    CEscritorioMensajes escritorio{&mensajes};
    std::unique_ptr<CDefinicionesMuestra> definiciones;
    CModoJuegoPrueba modo;
    CMundo mundo;
    CCivilizacion* roma = nullptr;
    CCivilizacion* germania = nullptr;
    CCerebroIA* cerebro = nullptr;
    std::vector<std::unique_ptr<CBatallon>> grupos;

private:
    template <class T>
    int PasarRegistro(T* objeto, const std::string& ruta, bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerCerebroIA(cerebro);
        return prueba::Pasar(ruta, escribir,
                             [&](CArchivo* a) { return Serializar(objeto, a, &contexto); });
    }
    static int Serializar(CBatallon* grupo, CArchivo* a, CContextoSerializacion* c) {
        return grupo->Serializar(a, c);
    }
    static int Serializar(CTactica* tactica, CArchivo* a, CContextoSerializacion* c) {
        return tactica->Serialize(a, c);
    }

    std::string raizAnterior;
};
