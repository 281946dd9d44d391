#pragma once
// An escorted cart's march as the tour tests watch it: every guard's slot distance and how far it
// strayed from it, and whether it kept ahead of or behind the cart, on every tick the cart moved
// with its guard following, until the cart's route ended.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ai/groups/ColocacionEscolta.h"
#include "ai/groups/Escolta.h"
#include "ai/groups/GrupoEscolta.h"
#include "ai/groups/SeguidorEscolta.h"
#include "ai/tactics/TacticaEscoltar.h"
#include "base/Geometria.h"
#include "defs/DefUnidad.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace marcha_escolta {

// Ticks for the escort to recruit, take its places and march the cart down the road to its
// end, several times over: the bound only stops an escort that never gets there.
constexpr int kTicksMaximos = 3000;
// The cart's route state once it has walked the whole road and waited at its end.
constexpr int32_t kRutaTerminada = 6;
// How far a guard may stray from its slot's distance to the cart while they march, in cells: a
// guard drifts back by small speed changes, never by new orders.
constexpr float kHolguraPuesto = 1.0f;
// Marching ticks and cells the cart must go with its guard: the road's length, near enough.
constexpr int kTicksMarcha = 100;
constexpr float kRecorridoMinimo = 15.0f;

// A guard as the march saw it.
struct TGuardiaVista {
    int32_t rol = -1;
    int32_t lado = -1;
    float distancia = 0.0f;  // its slot's distance from the cart
    float desvio = 0.0f;     // the most its distance to the cart strayed from that
    float delante = 0.0f;    // the least (ahead) or most (behind) its offset along the cart
    const char* base = "";   // its troop's base kind
};

struct TResultado {
    int32_t tick = -1;       // the tick the cart's route ended
    int32_t marcha = 0;      // ticks the cart moved with its guard following
    float recorrido = 0.0f;  // how far it went meanwhile
    std::vector<TGuardiaVista> guardias;
};

// The cart's guards, each with its slot's distance, as they stand at the start of the march.
inline std::vector<TGuardiaVista> Guardias(const CEscoltaBase& escolta) {
    std::vector<TGuardiaVista> vistas;
    const CGrupoEscolta& grupo = escolta.DarGrupo();
    for (int32_t i = 0; i < grupo.DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = grupo.DarGuardia(i);
        const TPuestoEscolta* puesto =
            escolta.DarColocacion().DarPuesto(guardia->lado, guardia->anillo);
        TGuardiaVista vista;
        vista.rol = guardia->rol;
        vista.lado = guardia->lado;
        vista.distancia = puesto ? puesto->distancia : -1.0f;
        vista.delante = guardia->lado == 0 ? 1e9f : -1e9f;
        const CTropa* tropa = grupo.DarTropa(*guardia);
        const TDefUnidad* tipo = tropa ? tropa->DarDefUnidad() : nullptr;
        vista.base = tipo && tipo->base ? tipo->base : "";
        vistas.push_back(vista);
    }
    return vistas;
}

// Each guard's distance to the cart against its slot's, and its offset along the cart's heading,
// on one marching tick.
inline void Medir(const CEscoltaBase& escolta, const CTropa& carro,
                  std::vector<TGuardiaVista>* vistas) {
    const CGrupoEscolta& grupo = escolta.DarGrupo();
    for (int32_t i = 0; i < grupo.DarNumGuardias() && i < int32_t(vistas->size()); i++) {
        const CTropa* tropa = grupo.DarTropa(*grupo.DarGuardia(i));
        TGuardiaVista& vista = (*vistas)[size_t(i)];
        if (!tropa) {
            vista.desvio = 1e9f;
            continue;
        }
        const TVector2D d = tropa->DarPosicion2D().Diferencia(carro.DarPosicion2D());
        vista.desvio = std::max(vista.desvio, std::fabs(d.Modulo() - vista.distancia));
        const float x = d.Rotar(-carro.DarAngulo()).x;
        vista.delante = vista.lado == 0 ? std::min(vista.delante, x) : std::max(vista.delante, x);
    }
}

// Steps the world until the cart's route has ended, measuring the guards on every tick the cart
// moves with its guard following it.
inline TResultado HastaFinRuta(CMundo* m, const CTacticaEscoltar* tactica) {
    TResultado resultado;
    const CEscoltaBase& escolta = *tactica->DarEscolta();
    const int32_t idCarro = escolta.DarIdEscoltado();
    CEnte* ente = m->DarTablaEntes().BuscarHandle(idCarro);
    TVector2D antes = ente && ente->ComoTropa() ? ente->ComoTropa()->DarPosicion2D() : TVector2D{};
    for (int tick = 0; tick < kTicksMaximos; tick++) {
        m->Actualizar();
        ente = m->DarTablaEntes().BuscarHandle(idCarro);
        const CTropa* carro = ente ? ente->ComoTropa() : nullptr;
        if (!carro || !carro->DarCerebro()) {
            return resultado;
        }
        const TVector2D ahora = carro->DarPosicion2D();
        const float paso = std::sqrt(DistanciaPlano2(antes, ahora));
        antes = ahora;
        const bool siguiendo = escolta.DarSeguidor().DarEstado() == ST_SEGUIDOR_SIGUIENDO_ESCOLTA;
        if (siguiendo && resultado.guardias.empty()) {
            resultado.guardias = Guardias(escolta);
        }
        if (siguiendo && paso > 1e-4f) {
            resultado.marcha++;
            resultado.recorrido += paso;
            Medir(escolta, *carro, &resultado.guardias);
        }
        if (carro->DarCerebro()->DarEstadoRuta() == kRutaTerminada) {
            resultado.tick = m->DarTicks();
            return resultado;
        }
    }
    return resultado;
}

// A march with its whole guard: long enough, two troops of true pikemen ahead of and behind the
// cart and two archer troops farther out, each kept at its slot's distance all along and never level with
// the cart, let alone past it.
inline void ComprobarMarcha(const TResultado& resultado) {
    EXPECT_GE(resultado.marcha, kTicksMarcha);
    EXPECT_GE(resultado.recorrido, kRecorridoMinimo);
    ASSERT_EQ(resultado.guardias.size(), 4u);
    for (const TGuardiaVista& vista : resultado.guardias) {
        SCOPED_TRACE(testing::Message() << "role " << vista.rol << " side " << vista.lado);
        ASSERT_TRUE(vista.lado == 0 || vista.lado == 1);
        EXPECT_GT(vista.distancia, 0.0f);
        EXPECT_LE(vista.desvio, kHolguraPuesto) << "slot distance " << vista.distancia;
        if (vista.rol == ROL_ESCOLTA_PIQUEROS) {
            EXPECT_STREQ(vista.base, "PIQUERO");
        }
        if (vista.lado == 0) {
            EXPECT_GT(vista.delante, 0.0f);
        } else {
            EXPECT_LT(vista.delante, 0.0f);
        }
    }
    const auto piqueros =
        std::count_if(resultado.guardias.begin(), resultado.guardias.end(),
                      [](const TGuardiaVista& v) { return v.rol == ROL_ESCOLTA_PIQUEROS; });
    EXPECT_EQ(piqueros, 2);
}

}  // namespace marcha_escolta
