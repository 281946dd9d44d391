// The kind of a leg between the ground, a fortress and its walls.
#include <gtest/gtest.h>

#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/Movimiento.h"
#include "structures/Puerta.h"
#include "tests/map/MapaAscii.h"
#include "world/Mundo.h"

namespace {

// Fortress F (a gate in its north wall, stairs) and enemy fortress G (no gates, no accesses):
// 'I' interior, 'm' wall, 'G' the gate, inside the outlines (2, 2)-(11, 11) and (20, 2)-(29, 11).
class ClasificarTramoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        const char* filas[] = {
            "................................",  //
            "................................",  //
            "................................",  //
            "...mmmGmmm..........mmmmmmm.....",  //
            "...mIIIIIm..........mIIIIIm.....",  //
            "...mIIIIIm..........mIIIIIm.....",  //
            "...mIIIIIm..........mIIIIIm.....",  //
            "...mmmmmmm..........mmmmmmm.....",  //
            "................................",  //
            "................................",  //
            "................................",  //
            "................................",  //
        };
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 32, 12), 0);
        // Rows are z and columns are x, so filas[3][6], the 'G', becomes the cell at x 6, z 3 that
        // holds the point (6.5, 3.5). PonerCasilla takes z before x.
        for (int z = 0; z < 12; z++) {
            for (int x = 0; x < 32; x++) {
                uint32_t palabra = PalabraDeCaracter(filas[z][x]);
                // The gate's cell also gets the interior word, so it is gate and inside at once.
                // The first case below relies on this: a leg from that cell to open ground still
                // has to count as plain ground.
                if (filas[z][x] == 'G') {
                    palabra |= PalabraDeCaracter('I');
                }
                mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
            }
        }
        // The outlines reach past the walls drawn: F's walls span x 3 to 9 and z 3 to 7. The
        // open-ground points of the cases, (15.5, 10.5) and (1.5, 10.5), lie outside both
        // outlines.
        f = Fortaleza(0, CrearVector2D(2, 2), CrearVector2D(11, 11));
        g = Fortaleza(1, CrearVector2D(20, 2), CrearVector2D(29, 11));
        g->duenyo = 1;
        ASSERT_EQ(f->AnyadirPuerta(&puerta), 0);
        ASSERT_EQ(f->salidas.Insertar(new TSalidaFortaleza, -1), 0);
        // The cases refer to the wall sections by these ids: 7 for the north one, 8 for the south
        // one.
        norte = Muralla(f, 7);
        sur = Muralla(f, 8);
    }
    // EXPECT_EQ is used because the fatal ASSERT_EQ returns without a value and does not compile
    // in a function that returns a pointer.
    CFortaleza* Fortaleza(int indice, const TVector2D& p, const TVector2D& q) {
        auto* fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), indice, p, q);
        EXPECT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        return fortaleza;
    }
    static CMuralla* Muralla(CFortaleza* fortaleza, int32_t id) {
        auto* muralla = new CMuralla;
        muralla->id = id;
        EXPECT_EQ(fortaleza->AnyadirMuralla(muralla), 0);
        return muralla;
    }

    CMundo mundo;
    CPuerta puerta;
    CFortaleza* f = nullptr;
    CFortaleza* g = nullptr;
    CMuralla* norte = nullptr;
    CMuralla* sur = nullptr;
};

TEST_F(ClasificarTramoTest, EachLegHasItsCode) {
    const TVector2D puertaF = CrearVector2D(6.5f, 3.5f);
    const TVector2D dentroF = CrearVector2D(6.5f, 5.5f);
    const TVector2D murallaF = CrearVector2D(4.5f, 7.5f);
    const TVector2D fuera = CrearVector2D(15.5f, 10.5f);
    const TVector2D dentroG = CrearVector2D(23.5f, 5.5f);
    struct TCaso {
        const char* que;
        TVector2D a;
        // The wall section this end stands on, or -1 when it stands on none.
        int32_t idA;
        TVector2D b;
        int32_t idB;
        TCodigoTramo codigo;
    };
    // The same point can give different codes: the gate cell is ground with id -1, but a wall end
    // with id 7. Climbing needs a start inside F; from open ground the leg to F's wall is an entry
    // into the fortress first. G has another owner, no gate and no access, so the leg into it is
    // impossible, while the same kind of leg into F is not.
    const TCaso casos[] = {
        {"gate cell to open ground", puertaF, -1, fuera, -1, TRAMO_SUELO},
        {"open ground into F", fuera, -1, dentroF, -1, TRAMO_ENTRAR_FORTALEZA},
        {"F out to open ground", dentroF, -1, fuera, -1, TRAMO_SALIR_FORTALEZA},
        {"F's inside onto its wall", dentroF, -1, murallaF, 8, TRAMO_SUBIR_MURALLA},
        {"F's wall down inside", murallaF, 8, dentroF, -1, TRAMO_BAJAR_MURALLA},
        {"F's wall to another section", murallaF, 8, puertaF, 7, TRAMO_MURALLAS},
        {"open ground to F's wall", fuera, -1, murallaF, 8, TRAMO_ENTRAR_FORTALEZA},
        {"open ground into G", fuera, -1, dentroG, -1, TRAMO_IMPOSIBLE},
        {"open ground", fuera, -1, CrearVector2D(1.5f, 10.5f), -1, TRAMO_SUELO},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(CMovimiento::ClasificarTramo(caso.a, caso.idA, caso.b, caso.idB,
                                               &mundo.DarMapa(), nullptr),
                  caso.codigo)
            << caso.que;
    }
}

}  // namespace
