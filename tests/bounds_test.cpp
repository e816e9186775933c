// SPDX-License-Identifier: MIT
// Texts placed so that their terminating NUL, or their last byte when they have none, is the last
// byte of a readable page, followed by a page that cannot be read: a read past it faults instead
// of passing unseen.

#include <ns_date.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

class Guarded : public ::testing::Test {
protected:
	void SetUp() override
	{
		page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
		map_ = mmap(
			nullptr, 2 * page_, PROT_READ | PROT_WRITE,
			// cppcheck-suppress invalidFunctionArg ; an anonymous mapping takes fd -1
			MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		ASSERT_NE(map_, MAP_FAILED);
		base_ = static_cast<char *>(map_);
		ASSERT_EQ(mprotect(base_ + page_, page_, PROT_NONE), 0);
	}
	void TearDown() override
	{
		if (map_ != MAP_FAILED)
			munmap(map_, 2 * page_);
	}

	// The text copied to the end of the readable page, its NUL the page's last byte.
	const char *place(const std::string &text)
	{
		char *start = base_ + page_ - text.size() - 1;
		std::memcpy(start, text.data(), text.size());
		start[text.size()] = '\0';
		return start;
	}

	// The text copied to the end of the readable page with no NUL at all: its last byte is the
	// page's last, so reading one byte more than the text faults.
	const char *place_unterminated(const std::string &text)
	{
		char *start = base_ + page_ - text.size();
		std::copy(text.begin(), text.end(), start);
		return start;
	}

	void expect(const std::string &text, u_int32_t secs, int err)
	{
		const char *cp = place(text);
		int got_err = 0x5a5a;
		u_int32_t got = __ns_datetosecs(cp, &got_err);
		EXPECT_EQ(got, secs) << '"' << text << '"';
		EXPECT_EQ(got_err, err) << '"' << text << '"';
	}

private:
	size_t page_ = 0;
	void *map_ = MAP_FAILED;
	char *base_ = nullptr;
};

TEST_F(Guarded, EveryLength)
{
	const std::string digits = "202612221456001";
	for (size_t len = 0; len <= digits.size(); len++) {
		if (len == 14)
			expect(digits.substr(0, len), 1797951360U, 0);
		else
			expect(digits.substr(0, len), 0, 1);
	}
}

// Fifteen bytes decide every text, so none after them is read: neither a full strlen nor a scan
// of sixteen that stops at the NUL passes here.  Each length from 15 up ends at the page's end.
TEST_F(Guarded, DigitsWithoutNul)
{
	for (size_t len = 15; len <= 64; len++) {
		// A valid date, so that only the length can reject it.
		const std::string digits = "20261222145600" + std::string(len - 14, '0');
		const char *cp = place_unterminated(digits);
		int err = 0x5a5a;
		u_int32_t got = __ns_datetosecs(cp, &err);
		EXPECT_EQ(got, 0U) << len << " digits";
		EXPECT_EQ(err, 1) << len << " digits";
	}
}

TEST_F(Guarded, BadByteAnywhere)
{
	const char bad[] = {'x', ' ', '+', '/', ':', '\x7f', '\x80', '\xb0', '\xfa', '\xff'};
	for (size_t pos = 0; pos < 14; pos++)
		for (char b : bad) {
			std::string text = "20261222145600";
			text[pos] = b;
			expect(text, 0, 1);
			expect(text.substr(0, 13), 0, 1);
		}
}

TEST_F(Guarded, OutOfRange)
{
	for (const char *text : {"19891231235959", "20261322145600", "20261232145600",
				 "20261222245600", "20261222146000", "20261222145660"})
		expect(text, 0, 1);
}

} // namespace
