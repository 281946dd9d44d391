#include "frontend/ModoAplicacionMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/DisplayPrueba.h"
#include "frontend/FrameVacio.h"
#include "frontend/IGestorCursores.h"
#include "render/draw/RenderContext.h"

namespace {

using plat::RecordingGfx;

// Records what the menus ask of the cursor manager, in order, with the graphics calls made before
// each cursor drawing.
class CCursoresPrueba final : public IGestorCursores {
public:
    CCursoresPrueba() { PonerServicioCursores(this); }
    ~CCursoresPrueba() override { PonerServicioCursores(nullptr); }
    CCursoresPrueba(const CCursoresPrueba&) = delete;
    CCursoresPrueba& operator=(const CCursoresPrueba&) = delete;

    void PonerFlags(int32_t flags) override { Anotar("PonerFlags " + std::to_string(flags)); }
    int32_t PonerImagenCursor(CLectorImagenes* fuente) override {
        fuenteActual = fuente;
        Anotar(fuente != nullptr ? "PonerImagenCursor fuente" : "PonerImagenCursor null");
        return 0;
    }
    void CargarFichero(const char* nombre) override {
        Anotar(std::string("CargarFichero ") + nombre);
    }
    void PonerCursor(const char* nombre) override { Anotar(std::string("PonerCursor ") + nombre); }
    void Dibujar(CRenderContext* contexto) override {
        Anotar("Dibujar");
        contextoDibujo = contexto;
        llamadasAntesDeDibujar = RecordingGfx::Log();
    }
    void PonerOculto(bool) override {}
    bool EstaOculto() const override { return false; }
    void PonerSeguirRaton(bool) override {}

    std::vector<std::string> llamadas;
    CLectorImagenes* fuenteActual = nullptr;
    CRenderContext* contextoDibujo = nullptr;
    std::vector<std::string> llamadasAntesDeDibujar;

private:
    void Anotar(std::string llamada) { llamadas.push_back(std::move(llamada)); }
};

class ModoAplicacionMenuTest : public DisplayPrueba {
protected:
    void Terminar() override { static_cast<void>(modo.End()); }

    CCursoresPrueba cursores;
    CModoAplicacionMenu modo{&display};
};

bool Empieza(const std::string& texto, const char* prefijo) {
    return texto.rfind(prefijo, 0) == 0;
}

// The menus draw colour cursors from their own picture reader, the arrow of the menu set, and
// hand the reader back when they end.
TEST_F(ModoAplicacionMenuTest, TheMenusSetTheArrowOfTheMenuSetAndLetGoOfTheirPictures) {
    ASSERT_EQ(modo.Init(0), 0);
    EXPECT_EQ(cursores.llamadas,
              (std::vector<std::string>{"PonerFlags 0", "PonerImagenCursor fuente",
                                        "CargarFichero Def\\CursoresMenu.dat",
                                        "PonerCursor FLECHA_MENU"}));
    EXPECT_EQ(cursores.fuenteActual, modo.DarLectorCursores());
    cursores.llamadas.clear();
    EXPECT_TRUE(modo.End());
    EXPECT_EQ(cursores.llamadas, std::vector<std::string>{"PonerImagenCursor null"});
    EXPECT_EQ(cursores.fuenteActual, nullptr);
    EXPECT_FALSE(modo.End());
    EXPECT_EQ(cursores.llamadas.size(), 1u);
}

// The cursor is drawn into the frame's context after its clear and before the frame is shown.
TEST_F(ModoAplicacionMenuTest, TheCursorIsDrawnAfterTheFrameBeforeItIsShown) {
    ASSERT_EQ(modo.Init(0), 0);
    modo.Render();
    ASSERT_NE(cursores.contextoDibujo, nullptr);
    EXPECT_EQ(cursores.contextoDibujo, &modo.DarFrame().DarContexto());
    const auto& antes = cursores.llamadasAntesDeDibujar;
    const auto limpiado = std::find_if(antes.begin(), antes.end(),
                                       [](const std::string& l) { return Empieza(l, "Clear"); });
    EXPECT_NE(limpiado, antes.end());
    EXPECT_TRUE(std::none_of(antes.begin(), antes.end(), [](const std::string& l) {
        return Empieza(l, "EndScene") || Empieza(l, "Blt") || Empieza(l, "Flip");
    }));
    EXPECT_EQ(RecordingGfx::Calls("Blt").size() + RecordingGfx::Calls("Flip").size(), 1u);
}

}  // namespace
