// A survey whose codes draw lines with the default code table, for the tests
// of the plan's lines: a road edge (路边线, colour 30), a house (房屋, closed,
// colour 6), a pole (电杆, a point code) and a string of one point.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <cmath>
#include <functional>
#include <string>

#include "app/points_plan_data.h"
#include "app/points_plan_painter.h"
#include "linework/testing/gbk_text.h"

namespace pqv::test {

// PQV900 download lines: name, east, north, height, code.
inline std::string PlanLinesSite() {
  return Gbk(
      "A1,100.000,100.000,1.000,路边线\r\n"
      "A2,200.000,100.000,1.000,路边线\r\n"
      "A3,300.000,150.000,1.000,路边线\r\n"
      "H1,100.000,300.000,2.000,房屋\r\n"
      "H2,200.000,300.000,2.000,房屋\r\n"
      "H3,200.000,380.000,2.000,房屋\r\n"
      "H4,100.000,380.000,2.000,房屋\r\n"
      "T1,300.000,300.000,1.000,电杆\r\n"
      "X1,350.000,200.000,1.000,路边线3\r\n");
}

// The colour nearest to want among the pixels around at.
inline int ColourDistance(const QImage& image, QPointF at, QColor want) {
  int best = 1 << 30;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const QPoint p(static_cast<int>(std::lround(at.x())) + dx, static_cast<int>(std::lround(at.y())) + dy);
      if (!image.rect().contains(p)) continue;
      const QColor c = image.pixelColor(p);
      best = std::min(best, std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
                                std::abs(c.blue() - want.blue()));
    }
  }
  return best;
}

// The picture of the plan shows the road edge and the house's outline, its
// closing side too, in their table colours, and nothing between points of
// codes that draw no line. on_picture: a plan place to the picture's pixels.
inline void ExpectPlanLines(const PlanData& plan, const QImage& picture,
                            const std::function<QPointF(double east, double north)>& on_picture) {
  ASSERT_EQ(plan.lines.size(), 2u);
  const QColor road = LineColour(plan, plan.lines[0]), house = LineColour(plan, plan.lines[1]);
  EXPECT_EQ(road, QColor(255, 128, 0));
  EXPECT_EQ(house, QColor(255, 0, 255));
  EXPECT_LT(ColourDistance(picture, on_picture(150, 100), road), 60);    // A1 - A2
  EXPECT_LT(ColourDistance(picture, on_picture(250, 125), road), 60);    // A2 - A3
  EXPECT_LT(ColourDistance(picture, on_picture(150, 300), house), 60);   // H1 - H2
  EXPECT_LT(ColourDistance(picture, on_picture(100, 340), house), 60);   // H4 - H1, the closing side
  EXPECT_GT(ColourDistance(picture, on_picture(325, 250), road), 200);   // T1 - X1: no line
  EXPECT_GT(ColourDistance(picture, on_picture(150, 340), house), 200);  // inside the house: not filled
  // The legend marks which codes are lines; the one-point string is a finding.
  ASSERT_GE(plan.codes.size(), 4u);
  EXPECT_EQ(plan.codes[0].kind, CodeKind::kLine);
  EXPECT_EQ(plan.codes[1].kind, CodeKind::kClosedLine);
  EXPECT_EQ(plan.codes[2].kind, CodeKind::kPoint);
  ASSERT_EQ(plan.findings.size(), 1u);
  EXPECT_EQ(plan.findings[0].message, "路边线3 只有 1 个点 (第 9 行)");
}

}  // namespace pqv::test
