/*
 * Checks the matrix, vector, quaternion and transform types against each other, mostly by reaching
 * one result along two routes. Points are row vectors, so in a product the left matrix acts first,
 * and the quaternion product follows the same order. The helpers compare element by element within
 * a tolerance, and the shared inputs are a rigid matrix and a small table of unit quaternions.
 * Since q and -q describe the same turn, tests that may get either one handle the sign themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/Cuaternion.h"
#include "base/Matriz4.h"
#include "base/Transformacion.h"
#include "base/Vector3.h"

namespace {

// Absolute tolerance for values of moderate size. Tests pass 0 instead where two results must be
// exactly equal.
constexpr float kTol = 1e-5f;

void EsperarMatriz(const TMatriz4& a, const TMatriz4& b, float tol = kTol) {
    for (int i = 0; i < 16; i++) {
        EXPECT_NEAR(a.m[i], b.m[i], tol) << "element " << i;
    }
}

void EsperarVector(const TVector3& a, const TVector3& b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Compares components and not turns: q and -q fail here although they rotate alike.
void EsperarCuaternion(const TCuaternion& a, const TCuaternion& b, float tol = kTol) {
    EXPECT_NEAR(a.w, b.w, tol);
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The input must not be close to zero length, because Normalizar turns such a quaternion into the
// identity.
TCuaternion Unitario(float w, float x, float y, float z) {
    TCuaternion q = CrearCuaternion(w, x, y, z);
    q.Normalizar();
    return q;
}

// A few unit quaternions of every kind: identity, axis turns, a half turn, negative w.
const TCuaternion kCuaterniones[] = {
    Unitario(1.0f, 0.0f, 0.0f, 0.0f),   Unitario(0.9f, 0.3f, -0.2f, 0.1f),
    Unitario(0.1f, 0.7f, 0.2f, -0.6f),  Unitario(0.0f, 0.0f, 1.0f, 0.0f),
    Unitario(-0.5f, 0.5f, 0.5f, -0.5f), Unitario(0.2f, -0.1f, 0.05f, 0.97f),
};

// A rigid matrix: a turn about a slanted axis, then a translation.
TMatriz4 Rigida() {
    // The axis is brought to length 1 before use; the raw one measures about 2.29.
    TVector3 eje = CrearVector3(1.0f, 2.0f, -0.5f).Normalizado(1e-6f);
    TMatriz4 giro, traslacion, m;
    giro.PonerRotacionEje(0.8f, eje.x, eje.y, eje.z);
    traslacion.PonerTraslacion(3.0f, -2.0f, 7.5f);
    // The rotation is on the left, so it acts first and the last row holds exactly the translation
    // 3, -2, 7.5.
    giro.Multiplicar(traslacion, &m);
    return m;
}

TEST(MatrizTest, ConstructoresEscribenLosDieciseisElementos) {
    TMatriz4 m;
    // Filling with 9 exposes an element that the rotation setter fails to write. A default-built
    // TMatriz4 is the identity and serves as the expected value.
    for (float& e : m.m) {
        e = 9.0f;
    }
    m.PonerRotacionX(0.0f);
    EsperarMatriz(m, TMatriz4{});
    m.PonerTraslacion(1.0f, 2.0f, 3.0f);
    TVector3 p;
    CrearVector3(1.0f, 1.0f, 1.0f).TransformarPunto(m, &p);
    EsperarVector(p, CrearVector3(2.0f, 3.0f, 4.0f));
}

TEST(MatrizTest, RotacionesDeEje) {
    // Row vectors: p x RotY(90 degrees) takes +x to -z, RotX takes +y to +z, RotZ takes +x to +y.
    const float cuarto = 1.5707964f;
    TMatriz4 m;
    TVector3 v;
    m.PonerRotacionY(cuarto);
    CrearVector3(1.0f, 0.0f, 0.0f).TransformarDireccion(m, &v);
    EsperarVector(v, CrearVector3(0.0f, 0.0f, -1.0f));
    m.PonerRotacionX(cuarto);
    CrearVector3(0.0f, 1.0f, 0.0f).TransformarDireccion(m, &v);
    EsperarVector(v, CrearVector3(0.0f, 0.0f, 1.0f));
    m.PonerRotacionZ(cuarto);
    CrearVector3(1.0f, 0.0f, 0.0f).TransformarDireccion(m, &v);
    EsperarVector(v, CrearVector3(0.0f, 1.0f, 0.0f));
}

// A turn about an axis has the opposite sign to the single-axis setters: angle a about +y equals
// PonerRotacionY(-a). Replacing one kind of call with the other requires negating the angle.
TEST(MatrizTest, RotacionEjeGiraAlReves) {
    for (float a : {0.3f, -1.2f, 2.9f}) {
        TMatriz4 eje, y;
        eje.PonerRotacionEje(a, 0.0f, 1.0f, 0.0f);
        y.PonerRotacionY(-a);
        EsperarMatriz(eje, y);
    }
}

TEST(MatrizTest, MultiplicarPermiteSalidaEnEntrada) {
    TMatriz4 a = Rigida(), b, esperado, aqui = Rigida();
    b.PonerRotacionZ(0.4f);
    a.Multiplicar(b, &esperado);
    // The output is also the left operand, so the product may not read elements it has already
    // overwritten. The tolerance is 0 because both calls do the same arithmetic.
    aqui.Multiplicar(b, &aqui);
    EsperarMatriz(aqui, esperado, 0.0f);
    // The product is applied in row-vector order: p x (a x b) = (p x a) x b.
    TVector3 p = CrearVector3(0.5f, -1.0f, 2.0f), pa, pab, directo;
    p.TransformarPunto(a, &pa);
    pa.TransformarPunto(b, &pab);
    p.TransformarPunto(esperado, &directo);
    EsperarVector(directo, pab);
}

TEST(MatrizTest, InvertirRigidaPorLaMatrizEsIdentidad) {
    TMatriz4 m = Rigida(), inversa, producto;
    m.InvertirRigida(&inversa);
    // The product is checked on both sides, which covers the translation as well as the rotation.
    inversa.Multiplicar(m, &producto);
    EsperarMatriz(producto, TMatriz4{});
    m.Multiplicar(inversa, &producto);
    EsperarMatriz(producto, TMatriz4{});
    // In place.
    TMatriz4 enSitio = m;
    enSitio.InvertirRigida(&enSitio);
    EsperarMatriz(enSitio, inversa, 0.0f);
}

TEST(MatrizTest, ProductosAfines) {
    TMatriz4 a = Rigida(), b, afin, completo;
    b.PonerRotacionX(1.1f);
    // Element 12 is the x translation; the translation lies in the last row, elements 12 to 14.
    b.m[12] = 4.0f;
    // MultiplicarAfin gives otra x this, the full product for affine matrices.
    a.MultiplicarAfin(b, &afin);
    b.Multiplicar(a, &completo);
    EsperarMatriz(afin, completo);
    // The W form keeps the other matrix's fourth column.
    b.m[3] = 0.25f;
    b.m[15] = 2.0f;
    a.MultiplicarAfinW(b, &afin);
    EXPECT_EQ(afin.m[3], 0.25f);
    EXPECT_EQ(afin.m[15], 2.0f);
    // The expected value predates the change to b's fourth column. A full product would now add
    // a's x translation of 3 a second time, because b.m[15] is 2.
    EXPECT_NEAR(afin.m[12], completo.m[12], kTol);
}

TEST(VectorTest, TransformarHomogeneoYVector4) {
    TMatriz4 m = Rigida();
    m.m[3] = 0.5f;  // a projective column shows in w
    TVector4 h;
    CrearVector3(1.0f, 2.0f, 3.0f).TransformarHomogeneo(m, &h);
    TVector3 p;
    CrearVector3(1.0f, 2.0f, 3.0f).TransformarPunto(m, &p);
    EXPECT_NEAR(h.x, p.x, kTol);
    EXPECT_NEAR(h.y, p.y, kTol);
    EXPECT_NEAR(h.z, p.z, kTol);
    // The input counts as having w = 1, so w is 1 x 0.5 from element 3 plus 1 from element 15. The
    // x, y and z match TransformarPunto, so neither call divides by w.
    EXPECT_NEAR(h.w, 0.5f + 1.0f, kTol);
    TVector4 v;
    // This vector selects the last row and doubles it, so x becomes 2 x 3 = 6 and w becomes 2.
    CrearVector4(0.0f, 0.0f, 0.0f, 2.0f).Transformar(m, &v);
    EXPECT_NEAR(v.x, 2.0f * m.m[12], kTol);
    EXPECT_NEAR(v.w, 2.0f, kTol);
}

TEST(VectorTest, OperacionesBasicas) {
    TVector3 a = CrearVector3(1.0f, 2.0f, 2.0f), b = CrearVector3(0.0f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(a.Modulo(), 3.0f);
    EXPECT_FLOAT_EQ(a.ProductoEscalar(b), 2.0f);
    EsperarVector(a.ProductoVectorial(b), CrearVector3(-2.0f, 0.0f, 1.0f));
    EsperarVector(a.Opuesto(), CrearVector3(-1.0f, -2.0f, -2.0f));
    EsperarVector(a.Normalizado(1e-6f), CrearVector3(1.0f / 3, 2.0f / 3, 2.0f / 3));
    // A length of 1e-7 is below the given limit of 1e-6, so the result is the zero vector and not
    // a blown-up direction.
    EsperarVector(CrearVector3(1e-7f, 0.0f, 0.0f).Normalizado(1e-6f), TVector3{}, 0.0f);
}

TEST(CuaternionTest, RotarIgualQueSuMatriz) {
    const TVector3 v = CrearVector3(0.3f, -1.5f, 2.0f);
    for (const TCuaternion& q : kCuaterniones) {
        TMatriz4 m;
        q.AMatriz4(&m);
        TVector3 girado, porMatriz;
        v.Rotar(q, &girado);
        v.TransformarDireccion(m, &porMatriz);
        EsperarVector(girado, porMatriz);
        // The inverse matrix turns it back.
        TMatriz4 inversa;
        q.AMatriz4Inversa(&inversa);
        TVector3 vuelta;
        girado.TransformarDireccion(inversa, &vuelta);
        EsperarVector(vuelta, v);
    }
}

TEST(CuaternionTest, IdaYVueltaPorMatriz) {
    for (const TCuaternion& q : kCuaterniones) {
        TMatriz4 m;
        q.AMatriz4(&m);
        TCuaternion r;
        r.DesdeMatriz(m);
        // A matrix does not keep the sign of its quaternion. For positive w the conversion must
        // return q itself; for zero or negative w either sign is accepted.
        if (q.w > 0.0f) {
            EsperarCuaternion(r, q);
        } else {
            TCuaternion negado = q;
            negado.Negar();
            EXPECT_TRUE(CuaternionesCercanos(r, q, kTol) || CuaternionesCercanos(r, negado, kTol));
        }
    }
}

TEST(CuaternionTest, DesdeMatrizTransformacion) {
    TTransformacion t;
    t.orientacion = kCuaterniones[1];
    t.posicion = CrearVector3(1.0f, 2.0f, 3.0f);
    TMatriz4 m;
    m.DesdeTransformacion(t);
    const TVector3 p = CrearVector3(-2.0f, 0.5f, 4.0f);
    TVector3 porMatriz, porTransformacion;
    p.TransformarPunto(m, &porMatriz);
    p.Transformar(t, &porTransformacion);
    EsperarVector(porMatriz, porTransformacion);
    TMatriz4 inversa;
    // The inverse is built without translation, so the position has to be subtracted from the
    // point before it is turned back.
    inversa.DesdeCuaternionInversa(t.orientacion, TVector3{});
    TVector3 vuelta;
    porMatriz.Restar(t.posicion).TransformarDireccion(inversa, &vuelta);
    EsperarVector(vuelta, p);
}

// Turns about X and Y do not commute, so a product in the wrong order would give a different
// vector.
TEST(CuaternionTest, MultiplicarAplicaEsteGiroPrimero) {
    TCuaternion primero, segundo, producto;
    primero.RotacionX(0.7f);
    segundo.RotacionY(-1.3f);
    primero.Multiplicar(segundo, &producto);
    const TVector3 v = CrearVector3(1.0f, 2.0f, 3.0f);
    TVector3 paso, dosPasos, directo;
    v.Rotar(primero, &paso);
    paso.Rotar(segundo, &dosPasos);
    v.Rotar(producto, &directo);
    EsperarVector(directo, dosPasos);
}

TEST(CuaternionTest, InversaYNormalizar) {
    TCuaternion cero = CrearCuaternion(0.0f, 0.0f, 0.0f, 0.0f), r;
    // A zero quaternion has no inverse, and the identity is returned in its place.
    cero.Inversa(&r);
    EsperarCuaternion(r, CrearCuaternion(1.0f, 0.0f, 0.0f, 0.0f), 0.0f);
    // The squared length is 6.25, so negating x, y and z is not enough: without dividing by it,
    // the product would have w = 6.25.
    TCuaternion q = CrearCuaternion(2.0f, 1.0f, -1.0f, 0.5f), inv, producto;
    q.Inversa(&inv);
    q.Multiplicar(inv, &producto);
    EsperarCuaternion(producto, CrearCuaternion(1.0f, 0.0f, 0.0f, 0.0f));
    // A length of 0.0005 counts as zero. The result is the identity and not the half turn that
    // scaling up would give.
    TCuaternion diminuto = CrearCuaternion(0.0f, 0.0005f, 0.0f, 0.0f);
    diminuto.Normalizar();
    EsperarCuaternion(diminuto, CrearCuaternion(1.0f, 0.0f, 0.0f, 0.0f), 0.0f);
    // A w of 0.5 does not stop this from passing as the identity; the small x, y and z suffice.
    // Igual likewise ignores scale, so three times q equals q.
    EXPECT_TRUE(CrearCuaternion(0.5f, 0.0009f, 0.0f, 0.0f).EsIdentidad());
    EXPECT_TRUE(q.Igual(EscalarCuaternion(3.0f, q)));
    EXPECT_FALSE(q.Igual(kCuaterniones[1]));
}

TEST(CuaternionTest, InterpolarExtremos) {
    const TCuaternion& a = kCuaterniones[1];
    for (const TCuaternion& b : kCuaterniones) {
        TCuaternion inicio, fin;
        InterpolarCuaterniones(&inicio, 0.0f, a, b);
        InterpolarCuaterniones(&fin, 1.0f, a, b);
        EsperarCuaternion(inicio, a);
        TCuaternion esperado = b;
        // When the two quaternions point apart or are nearly perpendicular, interpolation heads
        // for -b, the same turn reached by the shorter way. The end value then has the opposite
        // sign to b.
        if (!(a.Punto(b) > 0.001f)) {
            esperado.Negar();
        }
        EsperarCuaternion(fin, esperado);
    }
}

TEST(CuaternionTest, InterpolarGiraAVelocidadConstante) {
    TCuaternion a, b, medio, esperado;
    a.RotacionY(0.2f);
    b.RotacionY(1.4f);
    InterpolarCuaterniones(&medio, 0.25f, a, b);
    // A quarter of the way from 0.2 to 1.4 is 0.2 + 0.25 x 1.2 = 0.5. A normalised straight-line
    // blend would land near 0.493 and fail.
    esperado.RotacionY(0.5f);
    EsperarCuaternion(medio, esperado);
    // Equal quaternions take the straight-line weights instead of dividing by sin 0.
    InterpolarCuaterniones(&medio, 0.5f, a, a);
    EsperarCuaternion(medio, a);
}

TEST(CuaternionTest, EjeAnguloYVectores) {
    TCuaternion q;
    TVector3 eje = CrearVector3(0.0f, 0.6f, 0.8f);
    q.DesdeEjeAngulo(1.2f, eje);
    float angulo;
    TVector3 salida;
    q.AEjeAngulo(&angulo, &salida);
    EXPECT_NEAR(angulo, 1.2f, kTol);
    EsperarVector(salida, eje);
    TCuaternion identidad;
    // The identity has no axis, so the axis comes back as zero. Callers cannot count on a unit
    // vector when the angle is 0.
    identidad.AEjeAngulo(&angulo, &salida);
    EXPECT_EQ(angulo, 0.0f);
    EsperarVector(salida, TVector3{}, 0.0f);

    TVector3 desde = CrearVector3(1.0f, 0.0f, 0.0f), hasta = CrearVector3(0.0f, 0.0f, 1.0f), v;
    q.DesdeVectores(desde, hasta);
    desde.Rotar(q, &v);
    EsperarVector(v, hasta);
    // Equal vectors: the cosine may round past 1 but the turn stays the identity.
    TVector3 u = CrearVector3(0.6f, 0.0f, 0.8f);
    q.DesdeVectores(u, u);
    EXPECT_FALSE(std::isnan(q.w));
    EXPECT_TRUE(q.EsIdentidad());
}

TEST(CuaternionTest, ExpDeshaceLog) {
    TCuaternion q = kCuaterniones[2], r = q;
    r.Log();
    // The logarithm of a unit quaternion has no real part, so w is compared exactly. Both calls
    // work in place.
    EXPECT_EQ(r.w, 0.0f);
    r.Exp();
    EsperarCuaternion(r, q);
}

TEST(CuaternionTest, AngulosDeEuler) {
    const float casos[][3] = {{0.3f, -0.4f, 1.1f}, {-2.0f, 1.2f, 0.1f}, {1.0f, 0.0f, -3.0f}};
    // The middle angle stays within a quarter turn (at most 1.2 against about 1.57). Beyond that
    // another triple describes the same turn, and the angles would not come back as given.
    for (const auto& c : casos) {
        TCuaternion q;
        q.DesdeEuler(c[0], c[1], c[2]);
        float a, b, g;
        q.AEuler(&a, &b, &g);
        EXPECT_NEAR(a, c[0], 1e-4f);
        EXPECT_NEAR(b, c[1], 1e-4f);
        EXPECT_NEAR(g, c[2], 1e-4f);
        float ci, bi, ai;
        // The same angles, handed out in reverse order.
        q.AEulerInvertido(&ci, &bi, &ai);
        EXPECT_EQ(ci, g);
        EXPECT_EQ(ai, a);

        // Y-X-Z order: z last, built as qz x qy x qx.
        TCuaternion qx, qy, qz, qyx, qzyx;
        qx.RotacionX(c[0]);
        qy.RotacionY(c[1]);
        qz.RotacionZ(c[2]);
        // The receiver of Multiplicar turns first, so qyx turns about X and then Y, and qzyx ends
        // with Z.
        qx.Multiplicar(qy, &qyx);
        qyx.Multiplicar(qz, &qzyx);
        qzyx.AEulerYXZ(&a, &b, &g);
        EXPECT_NEAR(a, c[0], 1e-4f);
        EXPECT_NEAR(b, c[1], 1e-4f);
        EXPECT_NEAR(g, c[2], 1e-4f);
    }
}

}  // namespace
