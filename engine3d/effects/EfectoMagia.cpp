/*
 * Emits sparks from a rectangle or from a set of sources, on a clock that the base class runs and
 * that asks SiguienteIntervalo for each wait. AplicarParametros is the centre: from the clase, the
 * shape, the angle and the scale it selects the emitter and the updater and derives spark sizes
 * and interval bounds. The setters store one value and call it again. Sources that follow an
 * owner's point are created and deleted here.
 */
#include "engine3d/effects/EfectoMagia.h"

#include <algorithm>

#include "engine3d/effects/BloquesEfecto.h"
#include "engine3d/effects/ListaEfectos.h"

namespace {

constexpr float kAlzadoClasesAltas = 1.0f;
// A rate or scale of 0 would make the interval endless.
constexpr float kDivisorMinimo = 0.01f;

struct TClaseMagia {
    int32_t celda;
    uint32_t vidaBase;  // from the sources
    int32_t vidaAzar;
    float crecimiento, giro, tamanoBase, variacion;  // of the size t
};

// Unknown numbers, 0 included, fall to the default row, which differs from clase 1 in its cell
// alone.
TClaseMagia DarClase(int32_t clase) {
    switch (clase) {
        case 1: return {25, 1049, 1200, 0.45f, 0.8f, 0.15f, 0.35f};
        case 2: return {27, 419, 480, 0.27f, 0.08f, 0.15f, 0.21f};
        case 3: return {31, 600, 720, 0.18f, 0.08f, 0.09f, 0.14f};
        default: return {26, 1049, 1200, 0.45f, 0.8f, 0.15f, 0.35f};
    }
}

}  // namespace

int32_t CEfectoMagia::Init(CListaEfectos* nuevaLista, CTurbulencia*, const TParamsMagia* nuevos) {
    const TParamsMagia p = nuevos ? *nuevos : TParamsMagia{};
    (void)rectangulo.Init({});
    (void)focos.Init({}, true);
    (void)espiral.Init();
    (void)remolino.Init();
    (void)chispas.Init({1, {DarClase(p.clase).celda}});
    (void)CEfecto::Init(nuevaLista, kCapacidad, &focos, &espiral, &chispas, nullptr);
    // As a fire's, the clock starts at the first update.
    ReiniciarReloj();
    angulo = 0.0f;
    // The scale is copied from the parameters here only. AplicarParametros reads this member and
    // ignores the record's own escala, so later changes have to go through PonerEscala.
    escala = p.escala;
    AplicarParametros(p);
    return 0;
}

void CEfectoMagia::AplicarParametros(const TParamsMagia& nuevos) {
    parametros = nuevos;
    // These two are fixed, whatever the caller passed.
    parametros.segundo = 0.04f;
    parametros.sexto = 1.5f;
    const int32_t clase = parametros.clase;
    const TClaseMagia c = DarClase(clase);
    if (parametros.rectangular != 0) {
        // Clase 2 spreads wider and clase 3 shrinks to a tenth: an ancho of 2 becomes 2.6 or 0.2.
        const float s = clase == 2 ? 1.3f : clase == 3 ? 0.1f : 1.0f;
        const bool segunda = clase == 2;
        // The rectangle does not use the table's lives, so clase 3 gets 1049 and 1200 here but 600
        // and 720 from the sources.
        rectangulo.PonerParametros({segunda ? 419u : 1049u, segunda ? 480 : 1200,
                                    s * parametros.ancho, s * parametros.fondo, angulo});
        emisor = &rectangulo;
    } else {
        focos.PonerParametros({c.vidaBase, c.vidaAzar, 1.3f * escala, 1.3f * escala, 0.0f});
        emisor = &focos;
    }
    const uint32_t r = lista ? lista->DarPasosSegundo() : kPasosSegundoEfectos;
    if (clase == 3) {
        remolino.PonerVelocidad(0.04f, r);
        actualizador = &remolino;
    } else {
        espiral.PonerVelocidad(0.035f, r);
        actualizador = &espiral;
    }
    const float t = parametros.tamano;
    chispas.PonerParametros({c.crecimiento * t, c.giro, c.tamanoBase * t, c.variacion * t, 0.3f,
                             1750.0f, 1},
                            r);
    // A higher scale or ritmo shortens the wait: escala 0.5 and ritmo 60 give 1500 / 30 = 50.
    intervaloMinimo = 1500.0f / std::max(escala * parametros.ritmo, kDivisorMinimo);
    if (clase == 2) {
        intervaloMinimo *= 0.5f;
    }
    // Taken after the halving, so clase 2 keeps the same ratio: 25 and 62.5 in that example.
    intervaloMaximo = 2.5f * intervaloMinimo;
}

uint32_t CEfectoMagia::SiguienteIntervalo() {
    // The random part is added to the minimum, so the wait can exceed intervaloMaximo. With 50 and
    // 125, intensity 0.2 and a draw of 0.5 it is 50 + 0.5 * 0.8 * 125 = 100.
    return uint32_t(intervaloMinimo + AzarEfectos() * (1.0f - intensidad) * intervaloMaximo);
}

void CEfectoMagia::PonerIntensidad(float valor) {
    CEfecto::PonerIntensidad(valor);
    AplicarParametros(parametros);
}

void CEfectoMagia::PonerAngulo(float valor) {
    angulo = valor;
    AplicarParametros(parametros);
}

void CEfectoMagia::PonerEscala(float valor) {
    escala = valor;
    AplicarParametros(parametros);
}

float CEfectoMagia::Alzado() const {
    return parametros.clase == 2 || parametros.clase == 3 ? kAlzadoClasesAltas : 0.0f;
}

// The lift depends on the stored clase, so set the position after Init; a later change of clase
// does not move the effect.
void CEfectoMagia::PonerPosicion(float x, float y, float z) {
    CEfecto::PonerPosicion(x, y + Alzado(), z);
}

void CEfectoMagia::AgregarFoco(const TVector3& p) {
    auto* foco = new TFocoParticulas;
    foco->x = p.x;
    foco->y = p.y + Alzado();
    foco->z = p.z;
    focos.AnyadirFoco(foco);
}

void CEfectoMagia::AnyadirPunto(TPuntoEfecto* punto) {
    // A nonzero activo marks a point that already has a source, so adding it twice does not double
    // the sparks.
    if (punto->activo != 0) {
        return;
    }
    auto* foco = new TFocoParticulas;
    foco->enlace = punto;
    // A linked source keeps its lift apart, since its place comes from the point.
    foco->alzado = Alzado();
    focos.AnyadirFoco(foco);
    punto->activo = int32_t(foco->id);
}

void CEfectoMagia::QuitarPunto(TPuntoEfecto* punto) {
    TFocoParticulas* foco = focos.BuscarFocoEnlazado(punto);
    if (!foco) {
        return;
    }
    // Unlink before deleting, or the emitter would keep a dangling pointer.
    focos.QuitarFoco(foco);
    delete foco;
}

int32_t CEfectoMagia::Configurar(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                 const TParametrosEfecto* bloque) {
    return ConfigurarBloque(0, nuevaLista, viento, bloque);
}

int32_t CEfectoMagia::ConfigurarBloque(int32_t numero, CListaEfectos* nuevaLista,
                                       CTurbulencia* viento, const TParametrosEfecto* bloque) {
    TParamsMagia p;
    p.clase = numero;
    LeerBloque(bloque, &p);
    return Init(nuevaLista, viento, &p);
}
