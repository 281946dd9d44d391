/*
 * Emits sparks on a circle and drags the living ones along when the centre moves. The radius
 * reaches the emitter only through AplicarParametros, so Init and PonerRadio both end up there
 * after storing it. Moving shifts the sparks in both tick buffers before the base class records
 * the new position.
 */
#include "engine3d/effects/EfectoAura.h"

#include "engine3d/effects/ListaEfectos.h"

namespace {

constexpr float kRadioInicial = 2.0f;
constexpr float kFactorRadio = 0.35f;

}  // namespace

int32_t CEfectoAura::Init(CListaEfectos* nuevaLista, const bool* nuevaBandera) {
    (void)circulo.Init({});
    (void)humo.Init();
    (void)chispas.Init({1, {35}});
    (void)CEfecto::Init(nuevaLista, kCapacidad, &circulo, &humo, &chispas, nullptr);
    pasada = 1;
    radio = kRadioInicial;
    ReiniciarReloj();
    AplicarParametros(nuevaBandera ? *nuevaBandera : false);
    return 0;
}

void CEfectoAura::AplicarParametros(bool nuevaBandera) {
    bandera = nuevaBandera;
    // Without a list the default step rate stands in.
    const uint32_t r = lista ? lista->DarPasosSegundo() : kPasosSegundoEfectos;
    circulo.PonerParametros({699, 800, radio});
    humo.PonerVelocidad(TVector3{}, r);
    chispas.PonerParametros({0.45f, 0.8f, 0.15f, 0.35f, 0.3f, 1750.0f, 0}, r);
}

void CEfectoAura::PonerRadio(float r) {
    radio = kFactorRadio * r;
    AplicarParametros(bandera);
}

uint32_t CEfectoAura::SiguienteIntervalo() {
    // The cut to whole milliseconds comes last: intensity 0.5 and a random 0.5 give 15 + 2.5, so
    // 17.
    return uint32_t(15.0f + AzarEfectos() * (1.0f - intensidad) * 10.0f);
}

void CEfectoAura::PonerPosicion(float x, float y, float z) {
    // Has to be taken before the base call replaces the position: a move from x = 10 to 14 shifts
    // the sparks by 2.
    const TVector3 mitad = CrearVector3(x, y, z).Restar(DarPosicion()).Escalar(0.5f);
    CBufferParticulas& nuevo = buffers[actual];
    CBufferParticulas& viejo = buffers[1 - actual];
    for (int32_t i = 0; i < nuevo.DarNumero() && i < viejo.DarNumero(); i++) {
        if (viejo[i].vida == 0) {
            continue;
        }
        // Both ticks get the same shift, so the blend between them keeps each spark's own motion.
        for (TParticula* p : {&viejo[i], &nuevo[i]}) {
            p->x += mitad.x;
            p->y += mitad.y;
            p->z += mitad.z;
        }
    }
    CEfecto::PonerPosicion(x, y, z);
}

int32_t CEfectoAura::Configurar(CListaEfectos* nuevaLista, CTurbulencia*,
                                const TParametrosEfecto* bloque) {
    (void)Init(nuevaLista, nullptr);
    // Comes after Init, which puts the radius back to its starting value; a block value of 10 then
    // makes it 3.5.
    if (bloque && bloque->numero > 0) {
        PonerRadio(bloque->valores[0]);
    }
    return 0;
}
