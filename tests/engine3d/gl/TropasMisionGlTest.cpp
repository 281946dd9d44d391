// The sample mission's troops as the game draws them: the world loaded with the scenery on the
// OpenGL device, stepped, interpolated and drawn frame by frame as the game mode does, from a
// camera over the troop. A troop's soldiers are found in the frame as the pixels that change when
// their models are taken away: many, and of more than one colour. The frames are also written
// into the build's "render-vistas" folder for a person to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "base/SistemaFicheros.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "orders/Diplomacia.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "render/textures/GestorTexturas.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IObjetoGrafico.h"
#include "world/Mundo.h"

namespace {

constexpr int kAncho = 320;
constexpr int kAlto = 240;
constexpr uint32_t kColorFondo = 0xFF000000;
constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";

class TropasMisionGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { prueba::IniciarVideoGl(); }

    void SetUp() override {
        raizAnterior = DarRaizDatos() ? DarRaizDatos() : "";
        PonerRaizDatos(VARNHOLT_DATA);
        ASSERT_EQ(pantalla.IniciarGl(kAncho, kAlto), 0);
        DarGestorTexturas()->Reiniciar();
        pantalla.display.DarParametrosMotor()->flagsMotor = kMotorSinNubes;
        mundo.PonerEscenarioVisual(&escenario);
        mundo.PonerConfiguracion(&configuracion);
        configuracion.dificultad = 1;
        PonerSemillaAleatorio(1);
        // The mission's start as the game mode runs it.
        ASSERT_EQ(mundo.CargarMision(kMision, &modo), 0);
        ASSERT_EQ(IniciarAlianzas(), 0);
        ReconstruirEquipos();
        mundo.IniciarEscenarioVisual(1);
        ASSERT_EQ(mundo.Iniciar(), 0);
        // The Romans are the local player's, as the local game manager makes them.
        mundo.CrearMapasVisibilidad(true, mundo.DarCivilizaciones().DarNumElementos());
        CCivilizacion* romanos = mundo.BuscarObjetoPorNombre("Romanos");
        ASSERT_NE(romanos, nullptr);
        PonerJugadorLocal(DarJugadorDeCivilizacion(romanos));
    }
    void TearDown() override {
        mundo.Cerrar();
        mundo.PonerEscenarioVisual(nullptr);
        escenario.End();
        DarGestorTexturas()->Reiniciar();
        PonerRaizDatos(raizAnterior.c_str());
    }

    CTropa* Tropa(const char* civilizacion, const char* nombre) {
        CCivilizacion* civ = mundo.BuscarObjetoPorNombre(civilizacion);
        for (auto* nodo = civ ? civ->DarTropas().DarCabeza() : nullptr; nodo;
             nodo = nodo->siguiente) {
            if (std::string(nodo->elemento->DarNombre()) == nombre) return nodo->elemento;
        }
        return nullptr;
    }
    // Logic ticks, each followed by a frame interpolated half-way, as the main loop runs them.
    void Jugar(int32_t ticks) {
        for (int32_t i = 0; i < ticks; i++) {
            mundo.Actualizar();
            Interpolar(0.5f);
        }
    }
    void Interpolar(float f) {
        escenario.Preparar(&pantalla.contexto, f, false);
        mundo.ActualizarInterpolado(f, f);
    }
    void Mirar(const TVector3& ojo, const TVector3& punto) {
        ASSERT_EQ(pantalla.contexto.DarVista()->MirarDesde(ojo, punto, CrearVector3(0, 1, 0)), 0);
    }
    // The world drawn as it stands, without a new interpolation.
    prueba::TImagen Dibujar() {
        EXPECT_EQ(pantalla.contexto.Activar(true, kColorFondo, true, 1.0f), 0);
        mundo.Render(&pantalla.contexto);
        prueba::TImagen imagen = prueba::CapturarOpaca(pantalla.contexto);
        pantalla.contexto.Desactivar();
        return imagen;
    }
    static void Guardar(const std::string& nombre, const prueba::TImagen& imagen) {
        const std::filesystem::path carpeta =
            std::filesystem::path(VARNHOLT_BIN).parent_path() / "render-vistas";
        std::filesystem::create_directories(carpeta);
        (void)prueba::EscribirTga(carpeta / (nombre + ".tga"), imagen);
    }
    static void MostrarModelos(CTropa* tropa, bool mostrar) {
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            IObjetoGrafico* grafico = nodo->elemento->DarCuerpo()->DarGrafico();
            if (grafico) grafico->PonerVisible(mostrar);
        }
    }
    // The pixels that differ between two frames, and how many colours they have in the first.
    struct TDiferencia {
        int pixeles = 0;
        size_t colores = 0;
    };
    static TDiferencia Diferencia(const prueba::TImagen& con, const prueba::TImagen& sin) {
        TDiferencia d;
        std::set<uint32_t> colores;
        for (size_t i = 0; i < con.pixels.size(); i++) {
            if (!prueba::CanalesCerca(con.pixels[i], sin.pixels[i])) {
                d.pixeles++;
                colores.insert(con.pixels[i] & 0xFFFFFF);
            }
        }
        d.colores = colores.size();
        return d;
    }

    std::string raizAnterior;
    prueba::CPantallaPrueba pantalla;
    CDefinicionesMuestra definiciones;
    CConfiguracionPrueba configuracion;
    CModoJuegoPrueba modo;
    CMundo mundo;
    CEscenarioVisual escenario{&pantalla.display, &mundo.DarAlturasTerreno()};
};

TEST_F(TropasMisionGlTest, TheLegionariesStandOnTheGroundWithTheirModels) {
    CTropa* cohorte = Tropa("Romanos", "PrimeraCohorte");
    ASSERT_NE(cohorte, nullptr);
    ASSERT_GT(cohorte->DarUnidades().DarNumElementos(), 0);
    const TVector3 centro = cohorte->DarPosicion3D();
    Mirar(centro.Sumar(CrearVector3(0, 7, -7)), centro);
    Jugar(20);
    const prueba::TImagen con = Dibujar();
    Guardar("mision-legionarios", con);
    MostrarModelos(cohorte, false);
    const TDiferencia soldados = Diferencia(con, Dibujar());
    EXPECT_GT(soldados.pixeles, kAncho * kAlto / 100) << "the soldiers cover too little";
    EXPECT_GT(soldados.colores, 8u) << "the soldiers are one flat colour";
}

}  // namespace
