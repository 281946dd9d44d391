// The interface's drawing table of troop overlays: elements filed by id, icons also in a list of
// their own, each frame's shown icons in registration order, suspended elements left out of the
// frame and the passes but not of the tick, the clock, and the element under a point.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "interface/Objetos3D.h"
#include "movement/presentation/IconosTropa.h"
#include "tests/movement/presentation/PresentacionPrueba.h"

namespace {

// An overlay that counts what the table asks of it and lies under one screen point.
class CElementoRegistro : public CElementoVisual {
public:
    bool EstaBajoPunto(float x, float y, IRenderContext*) override {
        return x == bajoX && y == bajoY;
    }
    void Dibujar(IRenderContext*) override { pantalla++; }
    void DibujarMundo(IRenderContext*) override { mundo++; }
    void ActualizarFrame(IRenderContext*, float) override { frames++; }
    void ActualizarTick() override { ticks++; }

    float bajoX = -1.0f;
    float bajoY = -1.0f;
    int pantalla = 0;
    int mundo = 0;
    int frames = 0;
    int ticks = 0;
};

class Objetos3DTest : public prueba::CPresentacionPrueba {
protected:
    // An icon of the troop in the table under test, shown whatever the mouse does.
    CIconosTropa* Icono(CTropa* tropa) {
        tropa->PonerSeleccionada(true);
        iconos.push_back(std::make_unique<CIconosTropa>());
        EXPECT_EQ(iconos.back()->Init(&tabla, tropa->DarHandle(), &mundo), 0);
        return iconos.back().get();
    }
    std::vector<CIconosTropa*> Mostrados() {
        std::vector<CIconosTropa*> lista;
        for (auto* nodo = tabla.DarIconosMostrados()->DarCabeza(); nodo; nodo = nodo->siguiente) {
            lista.push_back(nodo->elemento);
        }
        return lista;
    }

    // Declared before the icons, so that they leave it before it goes.
    CObjetos3D tabla;
    std::vector<std::unique_ptr<CIconosTropa>> iconos;
};

TEST_F(Objetos3DTest, ElementsAreFiledByIdAndLeaveEveryList) {
    CElementoRegistro pendones;
    ASSERT_EQ(pendones.Registrar(&tabla, ELEMENTO_PENDONES), 0);
    CIconosTropa* icono = Icono(Mostrada(10.0f, 10.0f));
    EXPECT_EQ(pendones.DarId(), 0);
    EXPECT_EQ(icono->DarId(), 1);
    tabla.Actualizar(&contexto, 1.0f);
    EXPECT_EQ(Mostrados(), std::vector<CIconosTropa*>{icono});

    icono->End();
    EXPECT_FALSE(icono->EstaRegistrado());
    EXPECT_TRUE(Mostrados().empty()) << "a removed icon leaves the shown list at once";
    tabla.Actualizar(&contexto, 1.0f);
    EXPECT_EQ(pendones.frames, 2);
    ASSERT_EQ(icono->Init(&tabla, icono->DarIdTropa(), &mundo), 0);
    EXPECT_EQ(icono->DarId(), 2) << "ids come from a running counter";
}

TEST_F(Objetos3DTest, AFrameShowsIconsInRegistrationOrderAndSkipsSuspendedElements) {
    CIconosTropa* primero = Icono(Mostrada(10.0f, 10.0f));
    CIconosTropa* suspendido = Icono(Mostrada(20.0f, 10.0f));
    CIconosTropa* tercero = Icono(Mostrada(30.0f, 10.0f));
    CElementoRegistro pendones;
    ASSERT_EQ(pendones.Registrar(&tabla, ELEMENTO_PENDONES), 0);
    suspendido->PonerSuspendido(true);
    pendones.PonerSuspendido(true);

    tabla.Actualizar(&contexto, 0.5f);
    tabla.Dibujar3D(&contexto);
    tabla.Dibujar2D(&contexto);
    tabla.Tick();
    EXPECT_EQ(Mostrados(), (std::vector<CIconosTropa*>{primero, tercero}));
    EXPECT_EQ(pendones.frames + pendones.mundo + pendones.pantalla, 0);
    EXPECT_EQ(pendones.ticks, 1) << "ticks reach suspended elements too";

    tabla.OcultarTodos(false);
    tabla.Actualizar(&contexto, 0.5f);
    tabla.Dibujar3D(&contexto);
    EXPECT_EQ(Mostrados(), (std::vector<CIconosTropa*>{primero, suspendido, tercero}));
    EXPECT_EQ(pendones.frames, 1);
    EXPECT_EQ(pendones.mundo, 1);
}

TEST_F(Objetos3DTest, TheClockAdvancesATenthATickAndIsInterpolatedInFrames) {
    const struct {
        int ticks;
        float fraccion;
        float reloj;
    } casos[] = {{0, 1.0f, 0.0f}, {1, 0.5f, 0.05f}, {2, 0.25f, 0.125f}, {2, 1.0f, 0.2f}};
    for (const auto& caso : casos) {
        CObjetos3D otra;
        for (int i = 0; i < caso.ticks; i++) {
            otra.Tick();
        }
        otra.Actualizar(&contexto, caso.fraccion);
        EXPECT_FLOAT_EQ(otra.DarReloj(), caso.reloj) << caso.ticks << " " << caso.fraccion;
    }
}

TEST_F(Objetos3DTest, TheElementUnderAPointIsTheFirstInRegistrationOrder) {
    CElementoRegistro a;
    CElementoRegistro b;
    ASSERT_EQ(a.Registrar(&tabla, ELEMENTO_PENDONES), 0);
    ASSERT_EQ(b.Registrar(&tabla, ELEMENTO_PENDONES), 0);
    b.bajoX = a.bajoX = 5.0f;
    b.bajoY = a.bajoY = 6.0f;
    EXPECT_EQ(tabla.BuscarEnPunto(5.0f, 6.0f, &contexto), &a);
    a.Quitar();
    EXPECT_EQ(tabla.BuscarEnPunto(5.0f, 6.0f, &contexto), &b);
    EXPECT_EQ(tabla.BuscarEnPunto(5.0f, 7.0f, &contexto), nullptr);
}

}  // namespace
