/*
 * Creates particles in five layouts: an Emitir draws lives, picks points and hands the results to
 * Agregar, which numbers and stores them. The effect supplies place and intensity, but sources
 * bring their own, and the trail is laid back from there to its remembered position. That
 * position, the circle's phase, the source list and the serial count last between calls, and Init
 * starts them afresh.
 */
#include "engine3d/effects/EmisorParticulas.h"

#include <algorithm>
#include <cmath>

#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/ListaEfectos.h"

namespace {

constexpr float kDosPi = 3.141592f * 2.0f;
constexpr int32_t kMaxEstela = 200;
constexpr int32_t kRafagaFoco = 5;

// One draw: the random part and the base part scaled by factor; 1 for a life of 0 so that the
// ratio stays defined.
void SortearVida(uint32_t vidaBase, int32_t vidaAzar, float factor, TParticula* p) {
    // Only the base is scaled: base 1000, azar 500, factor 0.5 and a draw of 0.5 give 250 + 500 =
    // 750.
    const float u = AzarEfectos();
    p->vida = uint32_t(int64_t(u * float(vidaAzar)) + int64_t(float(vidaBase) * factor));
    p->vidaInicial = p->vida == 0 ? 1 : p->vida;
}

// A particle of the effect's intensity whose life serves every particle of one call.
TParticula Nacida(const CEfecto* efecto, uint32_t vidaBase, int32_t vidaAzar) {
    TParticula p;
    p.intensidad = efecto->DarIntensidad();
    SortearVida(vidaBase, vidaAzar, p.intensidad, &p);
    return p;
}

// (a, b) in the rectangle's axes turned by the angle.
TVector3 Girar(float a, float b, float angulo) {
    return CrearVector3(a * std::cos(angulo) - b * std::sin(angulo), 0.0f,
                        a * std::sin(angulo) + b * std::cos(angulo));
}

void Colocar(TParticula* p, const TVector3& v) {
    p->x = v.x;
    p->y = v.y;
    p->z = v.z;
}

}  // namespace

void CEmisorParticulas::Agregar(TParticula particula, CEfecto* efecto, CEfecto* destino) {
    CEfecto* receptor = destino ? destino : efecto;
    // Numbered before the two appends, so both copies carry the same serial.
    particula.serie = contador++;
    const int32_t actual = receptor->DarActual();
    receptor->DarBuffer(1 - actual).Agregar(particula);
    receptor->DarBuffer(actual).Agregar(particula);
}

// --- rectangle ---

void CEmisorRectangulo::Emitir(uint32_t cuantas, CEfecto* efecto, CEfecto* destino) {
    TParticula p = Nacida(efecto, parametros.vidaBase, parametros.vidaAzar);
    for (uint32_t i = 0; i < cuantas; i++) {
        const float b = (AzarEfectos() - 0.5f) * parametros.fondo;
        const float a = (AzarEfectos() - 0.5f) * parametros.ancho;
        Colocar(&p, Girar(a, b, parametros.angulo).Sumar(efecto->DarPosicion()));
        Agregar(p, efecto, destino);
    }
}

// --- ring ---

void CEmisorAnillo::Emitir(uint32_t cuantas, CEfecto* efecto, CEfecto* destino) {
    TParticula p = Nacida(efecto, parametros.vidaBase, parametros.vidaAzar);
    for (uint32_t i = 0; i < cuantas; i++) {
        const float theta = AzarEfectos() * kDosPi;
        const float v = AzarEfectos();
        // Cubing the draw crowds particles towards the outer edge: v = 0.5 with anchoAnillo 2 and
        // radioInterior 1 gives 0.875 * 2 + 1 = 2.75.
        const float r = (1.0f - v * v * v) * parametros.anchoAnillo + parametros.radioInterior;
        TVector3 punto =
            CrearVector3(r * std::cos(theta), 0.0f, r * std::sin(theta)).Sumar(efecto->DarPosicion());
        // A point exactly on x = 0 gets no offset.
        const float o = punto.x > 0.0f   ? parametros.desplazamiento
                        : punto.x < 0.0f ? -parametros.desplazamiento
                                         : 0.0f;
        punto = punto.Sumar(CrearVector3(o, o, o));
        Colocar(&p, punto);
        Agregar(p, efecto, destino);
    }
}

// --- trail ---

void CEmisorEstela::Emitir(uint32_t, CEfecto* efecto, CEfecto* destino) {
    // The count is ignored and distance decides: a move of 10 with paso 4 lays particles 10, 6 and
    // 2 from the old position, then t is -2 and the loop ends.
    const float intensidad = efecto->DarIntensidad();
    const TVector3 p = efecto->DarPosicion();
    const TVector3 d = p.Restar(ultimaPosicion);
    float t = d.Modulo();
    const TVector3 direccion = t < 0.000001f ? TVector3{} : d.Escalar(1.0f / t);
    // The cap also ends the loop when paso is 0, since t would then never shrink.
    for (int32_t hechas = 0; t > 0.0f && hechas < kMaxEstela; hechas++) {
        TParticula particula;
        // Unlike SortearVida, the intensity here scales the random share too.
        const float u = AzarEfectos();
        // No correction to 1: a particle born dead goes at the next update.
        particula.vida = uint32_t(float(int64_t(u * float(parametros.vidaAzar) * intensidad)) +
                                  float(parametros.vidaBase) * intensidad);
        particula.vidaInicial = particula.vida;
        TVector3 punto = ultimaPosicion.Sumar(direccion.Escalar(t));
        if (parametros.dispersion > 0.0f) {
            const float beta = AzarEfectos() * kDosPi;
            punto = punto.Sumar(CrearVector3(parametros.dispersion * std::cos(beta), 0.0f,
                                             parametros.dispersion * std::sin(beta)));
        }
        Colocar(&particula, punto);
        particula.intensidad = intensidad;
        Agregar(particula, efecto, destino);
        t -= parametros.paso;
    }
    // Moves on even if the cap cut the trail, so the stretch left bare near the old position is
    // not filled later.
    ultimaPosicion = p;
}

// --- sources ---

int32_t CEmisorFocos::Init(const TParamsRectangulo& nuevos, bool nuevosPropios) {
    // Reset comes before propios changes, so the earlier ownership decides whether the old sources
    // are deleted; the clear below drops those not owned.
    Reset();
    contador = 0;
    siguienteId = 1;
    focos.clear();
    propios = nuevosPropios;
    parametros = nuevos;
    iniciado = true;
    return 0;
}

void CEmisorFocos::Reset() {
    // Clearing iniciado afterwards makes a second Reset, such as the destructor's, do nothing.
    if (iniciado && propios) {
        VaciarFocos();
    }
    iniciado = false;
}

void CEmisorFocos::AnyadirFoco(TFocoParticulas* foco) {
    // A nonzero id means registered, so a repeated add is ignored; a removed source needs its id
    // cleared before it can be added again.
    if (foco->id != 0) {
        return;
    }
    foco->id = siguienteId++;
    focos.push_back(foco);
}

void CEmisorFocos::AnyadirFocoConRafaga(TFocoParticulas* foco, CEfecto* efecto, CEfecto* destino) {
    // Checked here as well, or a source already registered would get another burst.
    if (foco->id != 0) {
        return;
    }
    AnyadirFoco(foco);
    for (int32_t i = 0; i < kRafagaFoco; i++) {
        EmitirDesdeFoco(*foco, efecto, destino, true);
    }
}

void CEmisorFocos::QuitarFoco(TFocoParticulas* foco) {
    if (foco->id == 0) {
        return;
    }
    const auto it = std::find(focos.begin(), focos.end(), foco);
    if (it != focos.end()) {
        focos.erase(it);
    }
}

void CEmisorFocos::VaciarFocos() {
    // propios is not consulted, so a direct call needs sources made with new.
    for (TFocoParticulas* foco : focos) {
        delete foco;
    }
    focos.clear();
}

void CEmisorFocos::Emitir(uint32_t cuantas, CEfecto* efecto, CEfecto* destino) {
    for (uint32_t i = 0; i < cuantas; i++) {
        for (const TFocoParticulas* foco : focos) {
            EmitirDesdeFoco(*foco, efecto, destino, false);
        }
    }
}

void CEmisorFocos::EmitirDesdeFoco(const TFocoParticulas& foco, CEfecto* efecto,
                                   CEfecto* destino, bool rafaga) {
    const TVector3 lugar = foco.enlace ? foco.enlace->posicion.Sumar(CrearVector3(0.0f, foco.alzado, 0.0f))
                                       : CrearVector3(foco.x, foco.y, foco.z);
    const float escala = foco.enlace ? foco.enlace->intensidad : foco.escala;
    TParticula p;
    SortearVida(parametros.vidaBase, parametros.vidaAzar, escala, &p);
    const float b = (AzarEfectos() - 0.5f) * parametros.fondo;
    const float a = (AzarEfectos() - 0.5f) * parametros.ancho;
    Colocar(&p, Girar(a, b, parametros.angulo).Sumar(lugar));
    if (rafaga) {
        const float v = AzarEfectos();
        // vidaInicial is kept, so with v = 0.25 a life of 800 starts at 200 of 800.
        p.vida = uint32_t(v * float(p.vida));
        p.y += v;
    }
    if (efecto->DarLuzTerreno()) {
        const CListaEfectos* lista = efecto->DarLista();
        // The product copies the brightness into three colour bytes: 0x80 becomes 0x808080. The
        // particle is already placed, so the light is read at its own x and z.
        p.color = lista ? lista->DarBrilloTerreno(p.x, p.z) * 0x010101u : 0xFFFFFFu;
    }
    p.intensidad = escala;
    Agregar(p, efecto, destino);
}

TFocoParticulas* CEmisorFocos::BuscarFocoEnlazado(const TPuntoEfecto* punto) const {
    const auto it = std::find_if(focos.begin(), focos.end(),
                                 [punto](const TFocoParticulas* foco) { return foco->enlace == punto; });
    return it != focos.end() ? *it : nullptr;
}

// --- circle ---

void CEmisorCirculo::Emitir(uint32_t cuantas, CEfecto* efecto, CEfecto* destino) {
    TParticula p = Nacida(efecto, parametros.vidaBase, parametros.vidaAzar);
    for (uint32_t i = 0; i < cuantas; i++) {
        // Squaring pulls e towards 0: a draw of 0.75 gives d = 0.175 and e = 0.1225, just past the
        // 0.105 limit.
        const float d = AzarEfectos() * 0.7f - 0.35f;
        float e = std::copysign(std::min(4.0f * d * d, 0.7f), d);
        if (std::fabs(e) > 0.105f) {
            p.vida = uint32_t(0.7f * float(p.vida));
            p.vidaInicial = uint32_t(0.7f * 2.7f * float(p.vidaInicial));
        } else {
            e = AzarEfectos() * 0.25f - 0.125f;
        }
        // The radius sways by up to 0.4 at 0.8 waves a turn, so the path closes after 5 turns.
        const float r = e + 0.4f * std::sin(0.8f * fase) + parametros.radio;
        Colocar(&p, CrearVector3(r * std::cos(fase), 0.0f, r * std::sin(fase))
                        .Sumar(efecto->DarPosicion()));
        Agregar(p, efecto, destino);
        // Kept for the next call, which goes on around the circle; a turn takes about 148
        // particles.
        fase += 0.0425f;
    }
}
