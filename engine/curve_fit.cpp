#include "engine/curve_fit.h"

#include <cmath>
#include <utility>

#include "engine/affinity.h"

namespace meridun {

namespace {

// Every point weighs the same in the least-squares sums.
constexpr double pointWeight = 1.0;

}  // namespace

int lastPointIndex(const PumpCurve& curve) {
    const int points = heldPointCount(curve);
    return points > 0 ? points - 1 : 0;
}

double curveEndFlow(const WorkingSet& ws) {
    return convertedFlow(ws, ws.pumpCurve.flow[lastPointIndex(ws.pumpCurve)]);
}

int16_t fitPumpCurve(WorkingSet& ws) {
    const PumpCurve& curve = ws.pumpCurve;
    if (curve.curveRpm <= 0.0) return fitFailed;
    if (curve.curveStages <= 0) return fitFailed;

    const int points = heldPointCount(curve);
    // Every converted head enters the sums through this one factor.
    const double scale = headScale(ws);

    double design[maxCurvePoints][cubicTermCount];
    for (int i = 0; i < points; ++i) design[i][0] = 1.0;
    // Powers 1 to 3 of each flow converted to the current speed.
    for (int k = 1; k < cubicTermCount; ++k) {
        for (int i = 0; i < points; ++i) {
            design[i][k] = design[i][k - 1] * ws.rpm / curve.curveRpm * curve.flow[i];
        }
    }

    // Normal matrix X'WX.
    double normalMatrix[cubicTermCount][cubicTermCount];
    for (int j = 0; j < cubicTermCount; ++j) {
        for (int k = 0; k < cubicTermCount; ++k) {
            double sum = 0.0;
            for (int i = 0; i < points; ++i) sum = sum + design[i][j] * design[i][k] * pointWeight;
            normalMatrix[j][k] = sum;
        }
    }
    // Right-hand side X'W h, with the heads converted inside the sum.
    double normalVector[cubicTermCount];
    for (int j = 0; j < cubicTermCount; ++j) {
        double sum = 0.0;
        for (int i = 0; i < points; ++i) {
            sum = sum + design[i][j] * curve.head[i] * pointWeight * scale;
        }
        normalVector[j] = sum;
    }

    // Inverse of the normal matrix, in place.
    if (invertMatrix(normalMatrix, cubicTermCount) != matrixInverted) return fitFailed;

    // Coefficients: the inverse times the right-hand side.
    double coefficient[cubicTermCount];
    for (int i = 0; i < cubicTermCount; ++i) {
        double sum = 0.0;
        for (int k = 0; k < cubicTermCount; ++k) sum = sum + normalMatrix[i][k] * normalVector[k];
        coefficient[i] = sum;
    }
    ws.curveFit.c1 = coefficient[0];
    ws.curveFit.c2 = coefficient[1];
    ws.curveFit.c3 = coefficient[2];
    ws.curveFit.c4 = coefficient[3];
    return fitDone;
}

double evalHead(const CurveFit& fit, double flow) {
    // C1 + C2 Q + C3 Q^2 + C4 Q^3, summed in this order.
    return fit.c2 * flow + fit.c1 + (fit.c3 * flow) * flow + ((fit.c4 * flow) * flow) * flow;
}

int16_t invertMatrix(double (&matrix)[cubicTermCount][cubicTermCount], int n) {
    if (n < 0 || n > cubicTermCount) return matrixSingular;
    int16_t used[cubicTermCount] = {};
    int pivotRow[cubicTermCount] = {};
    int pivotColumn[cubicTermCount] = {};

    for (int pass = 0; pass < n; ++pass) {
        // Largest element outside the rows and columns already used; greater or
        // equal, so of equal magnitudes the last one in scan order wins.
        double big = 0.0;
        int row = -1;
        int column = -1;
        for (int j = 0; j < n; ++j) {
            if (used[j] == 1) continue;
            for (int k = 0; k < n; ++k) {
                if (used[k] != 0) continue;
                if (std::fabs(matrix[j][k]) >= big) {
                    big = std::fabs(matrix[j][k]);
                    row = j;
                    column = k;
                }
            }
        }
        // Only when every candidate is NaN: there is nothing to pivot on.
        if (row < 0) return matrixSingular;

        used[column] += 1;
        pivotRow[pass] = row;
        pivotColumn[pass] = column;
        // Bring the pivot onto the diagonal.
        if (row != column) {
            for (int k = 0; k < n; ++k) std::swap(matrix[row][k], matrix[column][k]);
        }

        const double pivot = matrix[column][column];
        matrix[column][column] = 1.0;
        if (pivot == 0.0) return matrixSingular;
        // Scale the pivot row; the 1 just stored becomes 1 / pivot.
        for (int k = 0; k < n; ++k) matrix[column][k] = matrix[column][k] / pivot;
        // Clear the pivot column from every other row.
        for (int l = 0; l < n; ++l) {
            if (l == column) continue;
            const double factor = matrix[l][column];
            matrix[l][column] = 0.0;
            for (int k = 0; k < n; ++k) matrix[l][k] = matrix[l][k] - matrix[column][k] * factor;
        }
    }

    // The row exchanges permuted the columns of the inverse: undo them, last first.
    for (int l = n - 1; l >= 0; --l) {
        if (pivotRow[l] == pivotColumn[l]) continue;
        for (int k = 0; k < n; ++k) std::swap(matrix[k][pivotRow[l]], matrix[k][pivotColumn[l]]);
    }
    return matrixInverted;
}

}  // namespace meridun
